#pragma once
// The stage screen's HUD, as far as the roll loop needs it: the roll button, the multiplier
// button and label, the coin text, the shield counter and the stage label. When it wakes it makes
// the roll button's click action its own roll action and registers the HUD's progression rules
// with the stage; the coin and shield texts follow the inventory.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/stage/IStageHud.h"

#include <string>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng
class RollDiceButton;

class UI_Stage : public eng::Component, public IStageHud {
 public:
  static constexpr const char* NAME = "UI_Stage";

  eng::Ref<RollDiceButton> diceButton;
  eng::Ref<eng::GameObject> shieldMoveTarget;
  eng::Ref<eng::Text> coinText;
  eng::Ref<eng::Text> shieldText;
  eng::Ref<eng::Text> stageLabel;

  RollDiceButton* GetDiceButton() const override;
  eng::GameObject* GetShieldMoveTarget() const override { return shieldMoveTarget.TryGet(); }
  eng::GameObject* GetCoinText() const override;
  eng::GameObject* GetEventHud(const std::string& eventKey) const override;
  // No booster buttons yet: none for every booster.
  eng::GameObject* GetBoostHud(E_BoostType boostType) const override;
  eng::Task<void> HandleDiceRoll() override;

  // The HUD under the scene's "BaseCanvas" (the active scene's root without one).
  static UI_Stage& Build();
  static UI_Stage& Build(eng::Transform* parent);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The roll button's click action is the HUD's roll action; auto-stop on.
  void WireRollButton();
};
