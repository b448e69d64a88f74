/*
 * Builds the guide popup with its close button hidden and its backdrop locked, then unlocks both
 * from a timer that Start sets going after the base popup's own start.
 */
#include "game/tutorial/AutoRollGuidePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupPrefabs.h"

void AutoRollGuidePopup::Start() {
  PopupRoot::Start();
  ShowCloseBtn();
}

void AutoRollGuidePopup::ShowCloseBtn() { ShowCloseBtnAsync().Forget(); }

eng::Task<void> AutoRollGuidePopup::ShowCloseBtnAsync() {
  try {
    // The divisor is a double, so 2000 gives 2.0 seconds and a value such as 2500 would keep its
    // half second. The token ends the wait when the popup is destroyed, and the empty catch below
    // takes that as a normal end.
    co_await eng::Delay(GUARD_MILLISECONDS / 1000.0, eng::TimeKind::Scaled, DestroyToken());
    if (eng::Button* close = closeBtn.TryGet()) close->GetGameObject().SetActive(true);
    if (eng::Button* dimmed = dimmedBtn.TryGet()) dimmed->SetInteractable(true);
  } catch (const eng::OperationCanceled&) {
  } catch (...) {
    eng::LogFailure("[AutoRollGuidePopup] ");
  }
}

eng::GameObject& AutoRollGuidePopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {900.f, 700.f});
  PopupPrefabs::AddText(panel, "Title", {0.f, 230.f}, {800.f, 90.f}).SetText("Auto Roll");
  PopupPrefabs::AddText(panel, "Description", {0.f, 0.f}, {800.f, 300.f})
      .SetText("Hold the roll button to roll again and again by itself.");
  eng::Button& close = PopupPrefabs::AddCloseButton(panel);
  close.GetGameObject().SetActive(false);
  auto& popup = root.AddComponent<AutoRollGuidePopup>();
  popup.closeBtn = &close;
  // Without a "Dimmed" child, dimmedBtn stays empty and the timer reveals just the close button.
  if (eng::Transform* dim = root.GetTransform().Find("Dimmed")) {
    eng::Button& dimmed = dim->GetGameObject().GetOrAddComponent<eng::Button>();
    dimmed.SetInteractable(false);
    popup.dimmedBtn = &dimmed;
  }
  return root;
}
