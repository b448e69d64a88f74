#pragma once
// A package message window: a caption, a message and yes / no / close buttons. The buttons show
// once they are given actions; a press closes the window, then runs its action. BuildDefault makes
// the built-in window (a panel with the two texts and the three buttons, hidden).
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/slot/kestrom/PopUpsController.h"

#include <functional>
#include <string>

namespace Kestrom {

class WarningMessController : public PopUpsController {
 public:
  static constexpr const char* DEFAULT_NAME = "WarningMessage";

  ENG_CLONEABLE(WarningMessController)
  WarningMessController() = default;
  WarningMessController(const WarningMessController&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override {
    remap.Remap(caption);
    remap.Remap(message);
    remap.Remap(yesButton);
    remap.Remap(noButton);
    remap.Remap(cancelButton);
  }

  eng::Ref<eng::Text> caption;
  eng::Ref<eng::Text> message;
  eng::Ref<eng::Button> yesButton;
  eng::Ref<eng::Button> noButton;
  eng::Ref<eng::Button> cancelButton;

  void SetMessage(const std::string& captionText, const std::string& messageText);
  // Each given action goes on its button, which shows; a button without an action stays as it is.
  void SetButtonActions(std::function<void()> yesCallBack, std::function<void()> cancelCallBack,
                        std::function<void()> noCallBack);

  // The built-in message window under `parent`, inactive until shown.
  static WarningMessController& BuildDefault(eng::Transform* parent);

 private:
  void Wire(eng::Button* button, std::function<void()> action);
};

}  // namespace Kestrom
