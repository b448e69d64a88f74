#pragma once
// The notice alert ("PopupAlert") and the lack-item alert ("PopupLackItem"): a title, a message
// and one or two buttons.
#include "engine/core/Object.h"
#include "game/ui/PopupRoot.h"

#include <string>

namespace eng {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace eng

class AlertPopup : public PopupRoot {
 public:
  static constexpr const char* ALERT_KEY = "PopupAlert";
  static constexpr const char* LACK_ITEM_KEY = "PopupLackItem";

  void SetTitle(const std::string& title);
  void SetContent(const std::string& content);
  void SetButtonText(const std::string& positive, const std::string& negative);
  // Hides the negative button and puts the positive one in the middle.
  void SetOneButton();

  eng::Ref<eng::Text> titleText;
  eng::Ref<eng::Text> contentText;
  eng::Ref<eng::Text> positiveBtnText;
  eng::Ref<eng::Text> negativeBtnText;
  eng::Ref<eng::Button> positiveBtn;
  eng::Ref<eng::Button> negativeBtn;

  // Prefab builders of the two assets.
  static eng::GameObject& BuildAlert(eng::Transform* parent);
  static eng::GameObject& BuildLackItem(eng::Transform* parent);
};
