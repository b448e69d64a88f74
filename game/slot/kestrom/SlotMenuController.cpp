/*
 * Collects the buttons below its object on Start, replacing the earlier list, and switches them
 * together; buttons added later aren't followed, and references that no longer resolve are
 * skipped.
 */
#include "game/slot/kestrom/SlotMenuController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Kestrom {

void SlotMenuController::Start() {
  buttons.clear();
  for (eng::Button* b : GetGameObject().GetComponentsInChildren<eng::Button>(true)) buttons.emplace_back(b);
}

void SlotMenuController::SetControlActivity(bool activity) {
  ControlActivity = activity;
  for (const auto& ref : buttons)
    if (eng::Button* b = ref.TryGet()) b->SetInteractable(activity);
}

void SlotMenuController::Quit() { eng::Engine::Get().Quit(); }

}  // namespace Kestrom
