#pragma once
// The progression rules the stage reads at a roll, a hold and a clear: star bonuses and boosters.
// The HUD's helpers own them; the HUD registers its implementation with StageRules.
#include "game/core/E_BoostType.h"

class IStageRules {
 public:
  virtual ~IStageRules() = default;
  // The star bonus that unlocks auto-roll is reached (true when there is none).
  virtual bool IsAutoRollUnlocked() const = 0;
  // The largest roll-multiplier bonus reached; 0 when none.
  virtual int GetMaxRollMultBonus() const = 0;
  // The sum of the stage-clear reward bonuses reached.
  virtual int GetStageClearRewardBonus() const = 0;
  virtual bool IsBoosterActive(E_BoostType boostType) const = 0;
  // Restarts an active gold rush for its default minutes; false (with a warning) without one.
  virtual bool ResetGoldRushTimer() = 0;
};
