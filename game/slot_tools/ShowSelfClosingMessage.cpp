/*
 * Opens a message window through the scene's GUI controller, either to stay or to close by itself
 * after a delay. Both entry points look the controller up through Gui and do nothing when there is
 * none.
 */
#include "game/slot_tools/ShowSelfClosingMessage.h"

#include "engine/core/GameObject.h"
#include "game/slot/kestrom/TweenExt.h"
#include "game/slot/kestrom/WarningMessController.h"

namespace Kestrom {

GuiController* ShowSelfClosingMessage::Gui() {
  if (!mGui) mGui = eng::GameObject::FindObjectOfType<GuiController>();
  return mGui.TryGet();
}

void ShowSelfClosingMessage::ShowMesssage() {
  GuiController* gui = Gui();
  if (!gui) return;
  gui->ShowMessageWithYesNoCloseButton(messageTemplate, caption, message, [] {}, {}, {});
}

void ShowSelfClosingMessage::ShowSelfClosingMesssage() {
  GuiController* gui = Gui();
  if (!gui) return;
  // The default window gets no timer; only the template branch below schedules a close.
  if (messageTemplate.empty()) {
    gui->ShowMessageWithYesNoCloseButton(caption, message, [] {}, {}, {});
    return;
  }
  WarningMessController* window = gui->ShowMessageWithYesNoCloseButton(messageTemplate, caption, message, {}, {}, {});
  if (!window) return;
  // The window can be gone before showTime has passed, so the callback tests the reference before
  // closing it.
  const eng::Ref<WarningMessController> ref(window);
  TweenExt::DelayAction(&window->GetGameObject(), showTime, [ref] {
    if (WarningMessController* w = ref.TryGet()) w->CloseWindow();
  });
}

}  // namespace Kestrom
