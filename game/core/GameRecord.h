#pragma once
// Progress in the current stage (UserData::StageRecord).
#include "game/core/E_DrillParts.h"
#include "game/core/LargeNumber.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <vector>

class GameRecord {
 public:
  int Stage = 1;
  int BreakCount = 0;
  int FloorIndex = 0;
  LargeNumber BlockLeftHp;
  LargeNumber StageStartAtk;
  // The drill part of the first card upgrade bought; -1 until then.
  E_DrillParts StarterCard = static_cast<E_DrillParts>(-1);
  int UnlimitedUpgradeCount = 0;
  int UnlimitedThisStage = 0;
  // Stage number -> unlimited upgrades bought in that stage.
  std::map<int, int> UnlimitedUpgradesPerStage;
  std::vector<int> AttackedBlockIndices;
  bool HasPendingStageClear = false;
  int PendingClearedStage = 0;
  bool HasReceivedClearReward = false;
  // A stage whose clear was interrupted before its clear rewards were granted: the player-data
  // service grants them once after loading and sets this back to 0. 0 means nothing is owed.
  int OwedClearRewardStage = 0;

  // UnlimitedThisStage and FloorIndex back to 0.
  void OnStageAdvance();
  void ClearPendingStageClear();
  int GetUnlimitedUpgradesForStage(int stage) const;
  void IncrementUnlimitedUpgradeForCurrentStage();
};

void to_json(nlohmann::json& j, const GameRecord& r);
void from_json(const nlohmann::json& j, GameRecord& r);
