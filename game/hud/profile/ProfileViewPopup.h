#pragma once
// The profile popup ("PopupProfileModify"): the nickname with its edit button, the stars toward
// the next star reward and the button to the star reward track, and a profile widget that opens
// the avatar picker. A name changed in the editor shows here as the editor closes.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/ui/PopupRoot.h"

namespace eng {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace eng

class ProfileViewPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupProfileModify";
  static constexpr const char* MY_STAR_KEY = "PopupMenu_MyStar";
  static constexpr const char* ALL_REWARDS_TEXT = "All Rewards Unlocked!";

  eng::Ref<eng::Image> profileImage;
  eng::Ref<eng::Text> nameText;
  eng::Ref<eng::Text> starText;
  eng::Ref<eng::Slider> starSlider;
  eng::Ref<eng::Text> untilNextStarCountText;

  void OnClickEditName();
  void OnClickMyStar();

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  eng::Task<void> OpenEditName();
};
