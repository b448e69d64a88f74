/*
 * Implements the small state changes of the stage record and its JSON form. The methods only touch
 * fields in memory; saving is left to the caller. Every field appears in both conversion functions
 * under the same key, and a new field has to be added to both.
 */
#include "game/core/GameRecord.h"

#include "game/core/RecordJson.h"

// Stage itself is not moved on here, and BreakCount and UnlimitedUpgradeCount keep their values,
// so the caller has to set the new stage.
void GameRecord::OnStageAdvance() {
  UnlimitedThisStage = 0;
  FloorIndex = 0;
}

// Resets the three pending fields together so they cannot disagree. OwedClearRewardStage stays,
// because it is a separate debt that must outlive this reset.
void GameRecord::ClearPendingStageClear() {
  HasPendingStageClear = false;
  PendingClearedStage = 0;
  HasReceivedClearReward = false;
}

// Looks up with find because operator[] would insert an entry and is not available in a const
// method; a stage without an entry counts as 0.
int GameRecord::GetUnlimitedUpgradesForStage(int stage) const {
  auto it = UnlimitedUpgradesPerStage.find(stage);
  return it == UnlimitedUpgradesPerStage.end() ? 0 : it->second;
}

// Creates a missing entry at 0 before adding, so the first call in stage 3 stores 3 -> 1. The key
// is the current Stage, so call it before the stage moves on; the other two unlimited counters are
// not changed.
void GameRecord::IncrementUnlimitedUpgradeForCurrentStage() { ++UnlimitedUpgradesPerStage[Stage]; }

void to_json(nlohmann::json& j, const GameRecord& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "Stage", r.Stage);
  record_json::WriteField(j, "BreakCount", r.BreakCount);
  record_json::WriteField(j, "FloorIndex", r.FloorIndex);
  record_json::WriteField(j, "BlockLeftHp", r.BlockLeftHp);
  record_json::WriteField(j, "StageStartAtk", r.StageStartAtk);
  record_json::WriteField(j, "StarterCard", r.StarterCard);
  record_json::WriteField(j, "UnlimitedUpgradeCount", r.UnlimitedUpgradeCount);
  record_json::WriteField(j, "UnlimitedThisStage", r.UnlimitedThisStage);
  record_json::WriteField(j, "UnlimitedUpgradesPerStage", r.UnlimitedUpgradesPerStage);
  record_json::WriteField(j, "AttackedBlockIndices", r.AttackedBlockIndices);
  record_json::WriteField(j, "HasPendingStageClear", r.HasPendingStageClear);
  record_json::WriteField(j, "PendingClearedStage", r.PendingClearedStage);
  record_json::WriteField(j, "HasReceivedClearReward", r.HasReceivedClearReward);
  record_json::WriteField(j, "OwedClearRewardStage", r.OwedClearRewardStage);
}

void from_json(const nlohmann::json& j, GameRecord& r) {
  record_json::RequireObject(j, "GameRecord");
  record_json::ReadField(j, "Stage", r.Stage);
  record_json::ReadField(j, "BreakCount", r.BreakCount);
  record_json::ReadField(j, "FloorIndex", r.FloorIndex);
  record_json::ReadField(j, "BlockLeftHp", r.BlockLeftHp);
  record_json::ReadField(j, "StageStartAtk", r.StageStartAtk);
  record_json::ReadField(j, "StarterCard", r.StarterCard);
  record_json::ReadField(j, "UnlimitedUpgradeCount", r.UnlimitedUpgradeCount);
  record_json::ReadField(j, "UnlimitedThisStage", r.UnlimitedThisStage);
  record_json::ReadField(j, "UnlimitedUpgradesPerStage", r.UnlimitedUpgradesPerStage);
  record_json::ReadField(j, "AttackedBlockIndices", r.AttackedBlockIndices);
  record_json::ReadField(j, "HasPendingStageClear", r.HasPendingStageClear);
  record_json::ReadField(j, "PendingClearedStage", r.PendingClearedStage);
  record_json::ReadField(j, "HasReceivedClearReward", r.HasReceivedClearReward);
  record_json::ReadField(j, "OwedClearRewardStage", r.OwedClearRewardStage);
}
