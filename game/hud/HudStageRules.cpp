/*
 * Passes each stage rule on to a static helper and keeps no state of its own, so the stage can ask
 * through IStageRules without knowing the HUD's helpers.
 */
#include "game/hud/HudStageRules.h"

#include "game/hud/BoosterHelper.h"
#include "game/hud/StarBonusHelper.h"

bool HudStageRules::IsAutoRollUnlocked() const { return StarBonusHelper::IsAutoRollUnlocked(); }
int HudStageRules::GetMaxRollMultBonus() const { return StarBonusHelper::GetMaxRollMultBonus(); }
int HudStageRules::GetStageClearRewardBonus() const { return StarBonusHelper::GetStageClearRewardBonus(); }
bool HudStageRules::IsBoosterActive(E_BoostType boostType) const { return BoosterHelper::IsBoosterActive(boostType); }
bool HudStageRules::ResetGoldRushTimer() { return BoosterHelper::ResetGoldRushTimer(); }
