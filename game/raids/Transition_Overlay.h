#pragma once
// The raid intro overlay ("Transition_Title_Attack", "Transition_Title_Steal"): the raid target's
// avatar and nickname over the curtain, and the intro video. At creation it loads the target: the
// roster's attack bot for mode AttackPlayer, the steal bot for every other mode; with none stored
// it picks an archenemy and stores it for its mode. The bot it shows becomes the transition bot.
//
// The video gate (IsVideoPlaying) is true from creation when the overlay uses its video and has a
// clip, and turns false at the clip's first loop point; without a video it is false from the
// start. The "Show" state ends by calling PlayVideo, which slides the parked view in and plays.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/E_GameMode.h"
#include "game/ui/ITransitionOverlay.h"
#include "game/ui/PopupRoot.h"

#include <string>

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class VideoPlayer;
}  // namespace eng

class Transition_Overlay : public PopupRoot, public ITransitionOverlay {
 public:
  static constexpr const char* ATTACK_KEY = "Transition_Title_Attack";
  static constexpr const char* STEAL_KEY = "Transition_Title_Steal";
  static constexpr double INTRO_VIDEO_SECONDS = 2.0;
  static constexpr float PARKED_Y = -2000.f;
  static constexpr double PLAY_DELAY_SECONDS = 0.15;
  static constexpr float SLIDE_IN_SECONDS = 0.25f;

  E_GameMode mode = E_GameMode::None;
  eng::Ref<eng::Image> profileImage;
  bool useNameText = true;
  eng::Ref<eng::Text> nameText;
  bool useVideo = true;
  eng::Ref<eng::VideoPlayer> videoPlayer;
  eng::Ref<eng::RectTransform> videoPlayerViewRect;

  // Fire-and-forget: finds the target and fills the avatar and the nickname.
  void Load();
  // Fire-and-forget: once the clip is prepared and 150 ms later, plays it and slides the view in.
  void PlayVideo();
  void OnVideoPrepared(eng::VideoPlayer& source);
  void OnVideoEnd(eng::VideoPlayer& source);
  bool IsVideoPlaying() const override { return isVideoPlaying; }

  void OnAnimationEvent(const eng::AnimationEvent& event) override;

  // The overlay asset: "ProfileImage", "NameText" and the video's "VideoView"; mode and the 2 s
  // intro clip as given.
  static eng::GameObject& Build(const std::string& key, E_GameMode mode, eng::Transform* parent);

 protected:
  void Awake() override;

 private:
  eng::Task<void> LoadAsync();
  eng::Task<void> PlayVideoAsync();

  bool isVideoPlaying = false;
};
