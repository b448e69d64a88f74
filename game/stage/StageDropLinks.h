#pragma once
// The stage's side of the drops: the drill, the stage HUD and its roll button through the stage
// manager, the top of the column through the ground manager (none while either is missing).
#include "engine/core/Component.h"
#include "game/drops/IDropStage.h"

class StageDropLinks : public eng::Component, public IDropStage {
 public:
  eng::Transform* GetDrill() const override;
  float GetDrillY() const override;
  eng::GameObject* GetHud() const override;
  eng::GameObject* GetDiceButton() const override;
  eng::Transform* GetTopGround() const override;
};
