#pragma once
// The stage's progression rules answered by the HUD's helpers (star bonuses and boosters).
#include "game/stage/IStageRules.h"

class HudStageRules : public IStageRules {
 public:
  bool IsAutoRollUnlocked() const override;
  int GetMaxRollMultBonus() const override;
  int GetStageClearRewardBonus() const override;
  bool IsBoosterActive(E_BoostType boostType) const override;
  bool ResetGoldRushTimer() override;
};
