#pragma once
// The raid intro overlay ("Transition_Title_Attack", "Transition_Title_Steal"): the raid target's
// avatar and name over the curtain, and an optional intro video. isVideoPlaying is true from the
// wake-up when the overlay has an intro video and turns false when the video has played to its
// end; without a video it is false from the start.
#include "engine/core/Object.h"
#include "game/ui/PopupRoot.h"

#include <string>

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
class VideoPlayer;
}  // namespace eng

class Transition_Overlay : public PopupRoot {
 public:
  static constexpr const char* ATTACK_KEY = "Transition_Title_Attack";
  static constexpr const char* STEAL_KEY = "Transition_Title_Steal";
  static constexpr double INTRO_VIDEO_SECONDS = 2.0;

  bool isVideoPlaying = false;

  void SetTarget(const std::string& targetName);

  eng::Ref<eng::Text> targetNameText;
  eng::Ref<eng::Image> targetAvatar;

  static eng::GameObject& Build(const std::string& key, eng::Transform* parent);

 protected:
  void Awake() override;

 private:
  eng::Ref<eng::VideoPlayer> video;
};
