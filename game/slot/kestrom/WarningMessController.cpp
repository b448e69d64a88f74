/*
 * Fills in a message window, attaches its answers and can build a default window in code.
 * BuildDefault creates the texts and three hidden buttons; SetMessage writes the texts, and
 * SetButtonActions reveals just the buttons that get an action. A click closes the window and then
 * runs that action.
 */
#include "game/slot/kestrom/WarningMessController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <exception>
#include <utility>

namespace Kestrom {
namespace {

eng::RectTransform& Box(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

eng::Text& Label(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size, float fontSize) {
  auto& text = Box(parent, name, pos, size).GetGameObject().AddComponent<eng::Text>();
  text.SetFontSize(fontSize);
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  return text;
}

// The button starts inactive and stays so until Wire gives it an action, so unused answers don't
// show.
eng::Button& MakeButton(eng::Transform& parent, const std::string& name, const std::string& label, eng::Vector2 pos,
                        eng::Vector2 size) {
  eng::RectTransform& rt = Box(parent, name, pos, size);
  rt.GetGameObject().AddComponent<eng::Image>();
  auto& button = rt.GetGameObject().AddComponent<eng::Button>();
  Label(rt, "Text", {0, 0}, size, 36).SetText(label);
  rt.GetGameObject().SetActive(false);
  return button;
}

}  // namespace

void WarningMessController::SetMessage(const std::string& captionText, const std::string& messageText) {
  if (eng::Text* t = caption.TryGet()) t->SetText(captionText);
  if (eng::Text* t = message.TryGet()) t->SetText(messageText);
}

void WarningMessController::Wire(eng::Button* button, std::function<void()> action) {
  // A missing button or an empty action leaves the button's visibility as it was.
  if (!button || !action) return;
  button->GetGameObject().SetActive(true);
  // The listener holds a Ref rather than this, so a click after the window is gone finds nothing
  // and returns.
  const eng::Ref<WarningMessController> self(this);
  button->onClick.AddListener([self, action = std::move(action)] {
    WarningMessController* w = self.TryGet();
    if (!w || w->close) return;  // one answer per window
    // Closing comes first, so the close request is made even if the action throws.
    w->CloseWindow();
    // An exception from the action is logged here and doesn't reach the code that raised the
    // click.
    try {
      action();
    } catch (...) {
      eng::LogFailure("[WarningMessController] 버튼 콜백 실패: ");
    }
  });
}

// The cancel action comes before the no action; all three share one type, so swapped arguments
// would still compile.
void WarningMessController::SetButtonActions(std::function<void()> yesCallBack, std::function<void()> cancelCallBack,
                                             std::function<void()> noCallBack) {
  Wire(yesButton.TryGet(), std::move(yesCallBack));
  Wire(cancelButton.TryGet(), std::move(cancelCallBack));
  Wire(noButton.TryGet(), std::move(noCallBack));
}

WarningMessController& WarningMessController::BuildDefault(eng::Transform* parent) {
  eng::RectTransform& root = eng::RectTransform::Create(DEFAULT_NAME, parent);
  // Inactive while it is being assembled and still inactive when returned; the caller has to
  // activate it.
  root.GetGameObject().SetActive(false);
  root.SetSizeDelta({800, 500});
  root.GetGameObject().AddComponent<eng::Image>().SetColor({0.1f, 0.1f, 0.15f, 0.9f});
  auto& window = root.GetGameObject().AddComponent<WarningMessController>();
  window.caption = &Label(root, "Caption", {0, 170}, {740, 80}, 48);
  window.message = &Label(root, "Message", {0, 20}, {740, 200}, 36);
  // Yes and No sit 360 apart and are 300 wide, leaving a gap of 60.
  window.yesButton = &MakeButton(root, "YesButton", "Yes", {-180, -170}, {300, 100});
  window.noButton = &MakeButton(root, "NoButton", "No", {180, -170}, {300, 100});
  window.cancelButton = &MakeButton(root, "CancelButton", "X", {350, 200}, {80, 80});
  return window;
}

}  // namespace Kestrom
