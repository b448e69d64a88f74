#pragma once
// What the stage asks of its HUD (the HUD component implements it): the roll button, the fly-to
// targets of pickups and the HUD's own roll action.
#include "engine/core/Task.h"
#include "game/core/E_BoostType.h"

#include <string>

namespace eng {
class GameObject;
}
class RollDiceButton;

class IStageHud {
 public:
  virtual ~IStageHud() = default;
  // The roll button (none while the HUD has none).
  virtual RollDiceButton* GetDiceButton() const = 0;
  // The object that shield pickups fly to.
  virtual eng::GameObject* GetShieldMoveTarget() const = 0;
  // The coin amount text: the fly-to target of coins.
  virtual eng::GameObject* GetCoinText() const = 0;
  // The first descendant (inactive ones included) whose name contains the event key; none for an
  // empty key or no match.
  virtual eng::GameObject* GetEventHud(const std::string& eventKey) const = 0;
  // The HUD's button of the booster; none when the HUD shows no button for it.
  virtual eng::GameObject* GetBoostHud(E_BoostType boostType) const = 0;
  // The HUD's roll action: one roll request.
  virtual eng::Task<void> HandleDiceRoll() = 0;
};
