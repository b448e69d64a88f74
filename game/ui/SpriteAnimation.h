#pragma once
// Frame-by-frame sprite animations on a 2D sprite renderer or a UI image. The object carries a
// list of named animations, each a list of sprites with their own display times; one of them
// plays, one frame at a time in game time. At its end an animation loops, moves on to a named
// follow-up, or holds its last frame; with IsRandomPlayer a loop end switches to "Idle_2" with a
// 15 % chance.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Animator;
class Image;
class SpriteRenderer;
}  // namespace eng

enum class RendererType { Sprite = 0, UI = 1 };

class SpriteAnimation : public eng::Component {
 public:
  ENG_CLONEABLE(SpriteAnimation)

  struct AniSpriteInfo {
    float frameTime = 0.1f;   // seconds the frame is shown
    float sectionTime = 0.f;  // time in the run at which the frame ends (computed by Init)
    eng::SpritePtr sprite;
  };
  struct AnimationInfo {
    std::string aniName = "idle";
    std::string nextAniName;  // started when a run that does not loop ends; empty: hold the last frame
    bool loop = true;
    std::vector<AniSpriteInfo> list;
    float TotalPlayTime = 0.f;  // computed by Init
  };

  static constexpr const char* RANDOM_ANI_NAME = "Idle_2";
  static constexpr int RANDOM_SWITCH_PERCENT = 15;

  SpriteAnimation() = default;
  // A copy has the same animations and settings and starts stopped.
  SpriteAnimation(const SpriteAnimation& other);
  void RemapReferences(const eng::ObjectRemap& remap) override;

  // Set on the asset.
  RendererType rendererType = RendererType::Sprite;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  eng::Ref<eng::Image> uiImg;
  bool UINativeSize = true;
  std::vector<AnimationInfo> infos;
  std::string OnAwakePlayAniName;
  bool IsRandomPlayer = true;

  // Playback state.
  int playListSpriteIdx = 0;
  float deltaTime = 0.f;
  // Index of the current animation in `infos`, -1 for none.
  int curInfo = -1;
  // The current frame (a copy of its record), none before the first frame is shown.
  std::optional<AniSpriteInfo> curSpriteInfo;
  bool isPlay = false;
  eng::Ref<eng::Animator> managerAni;
  // Told the new sprite at every frame change made by the frame clock.
  std::function<void(const eng::SpritePtr&)> OnChangeSprite;

  // Computes every animation's TotalPlayTime and every frame's sectionTime.
  void Init();
  void Play(const std::string& aniName);
  // Advances the clock by one call (at most one frame change per call).
  void PlayFrame(float timeDelta, const std::function<void()>& OnLoopComplete);
  void SetFever(bool value);
  void SetForceAniName(const std::string& aniName);
  // Appends one 0.1 s frame per sprite to the named animation.
  void SetSprite(const std::string& aniName, const std::vector<eng::SpritePtr>& sprites);
  void StopFirstSprite(const std::string& aniName);
  // Throws std::invalid_argument for a name no animation has.
  float GetAniPlayTime(const std::string& aniName) const;
  std::string GetFirstAniName() const;
  void ShowAni();
  eng::SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer.TryGet(); }
  bool IsUiMode() const { return rendererType == RendererType::UI; }

  // The current animation, or null.
  const AnimationInfo* CurrentInfo() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  AnimationInfo* Find(const std::string& aniName);
  // Shows a sprite on the target; `fit` also sizes and pivots a UI image to it.
  void Show(const eng::SpritePtr& sprite, bool fit);
};
