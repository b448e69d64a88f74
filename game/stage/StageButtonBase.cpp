/*
 * Lets the state of the roll button decide whether another HUD button may act.
 */
#include "game/stage/StageButtonBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/stage/RollDiceButton.h"

RollDiceButton* StageButtonBase::cachedRollDiceButton() { return eng::Engine::Get().Service<Cache>().button.TryGet(); }

bool StageButtonBase::CanExecute() {
  auto& cache = eng::Engine::Get().Service<Cache>();
  // The scene is searched again whenever the cached reference is empty.
  if (!cache.button) cache.button = eng::GameObject::FindObjectOfType<RollDiceButton>();
  RollDiceButton* button = cache.button.TryGet();
  if (!button) return true;
  if (button->State() == RollDiceButtonState::Hold) {
    // This click is spent on stopping auto-roll; acting takes another click once the button is
    // Normal.
    button->ForceSetState(RollDiceButtonState::Wait);
    return false;
  }
  return button->State() == RollDiceButtonState::Normal;
}

void StageButtonBase::OnClick() {
  if (CanExecute()) ExecuteOnClick();
}
