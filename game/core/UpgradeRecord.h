#pragma once
// Drill-part card levels (UserData::DrillRecord).
#include "game/core/E_DrillParts.h"

#include <nlohmann/json_fwd.hpp>

#include <map>

class UpgradeRecord {
 public:
  int TotalUpgradeLevel = 0;
  // Card level of each drill part in the current stage (absent = 0, at most 5).
  std::map<E_DrillParts, int> UpgradeMap;
  // Stage number -> card upgrades bought in that stage.
  std::map<int, int> CardUpgradesPerStage;

  // Every drill part starts the next stage at level 0.
  void OnStageAdvance();
  // Every drill part is above level 4.
  bool AreAllCardsMaxLevel() const;
  int GetCardUpgradesForStage(int stage) const;
  void IncrementCardUpgradeForCurrentStage(int currentStage);
};

void to_json(nlohmann::json& j, const UpgradeRecord& r);
void from_json(const nlohmann::json& j, UpgradeRecord& r);
