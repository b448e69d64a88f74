#pragma once
// The steal raid's HUD: the target bot's avatar and nickname, the coins stolen so far and a
// four-step bar with a box icon and a check mark per step. Each step shows what the raid would
// pay at that point: steps 1 to 3 the reward for 1 to 3 right floors, step 4 (the all-win step,
// which also switches the confetti on) the all-win reward for 3. Steps are started one per
// reward floor reached and may overlap; each works on its own count.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/LargeNumber.h"

#include <vector>

namespace eng {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace eng

class UI_StealPlayer : public eng::Component {
 public:
  static constexpr int MAX_STEP = 4;
  static constexpr float BAR_SECONDS = 0.6f;
  static constexpr float COUNT_SECONDS = 0.6f;
  static constexpr float COUNT_INTERVAL = 0.03f;

  eng::Ref<eng::Image> profileImage;
  eng::Ref<eng::Text> nameText;
  eng::Ref<eng::Text> currentStoleCoinText;
  eng::Ref<eng::Slider> currentStoleProgress;
  std::vector<eng::Ref<eng::GameObject>> boxIconList;
  std::vector<eng::Ref<eng::GameObject>> checkIconList;
  std::vector<eng::Ref<eng::GameObject>> confettis;
  LargeNumber currentCoinAmount;
  int currentProgressSuccessCount = 0;
  int animationProgressCount = 0;

  // Fire-and-forget: shows the steal target (the archenemy fallback when there is none).
  void Load();
  void UpdateProgressImmediate(int successCount);
  void UpdateProgress();
  void UpdateProgress(int successCount);
  // Fire-and-forget animated step.
  void UpdateProgressAsync(int progressCount);
  void UpdateCheckIcons(int progressCount, bool withAnimation);
  void AnimateCheckIconAppear(eng::Ref<eng::Transform> checkTransform);
  eng::Task<void> AnimateBoxScale(eng::Ref<eng::Transform> boxTransform);
  eng::Task<void> PlayCoinCountAnimation(LargeNumber startValue, LargeNumber targetValue, float duration);

  // "UI_StealPlayer" under `parent` with "ProfileImage", "NameText", "CurrentStoleCoinText",
  // "CurrentStoleProgress", "BoxIcon_{i}", "CheckIcon_{i}" (i = 0..3) and "Confetti".
  static UI_StealPlayer& Build(eng::Transform& parent);

 protected:
  void Awake() override;
  void Start() override;

 private:
  eng::Task<void> LoadAsync();
  eng::Task<void> StepAsync(int progressCount);
};
