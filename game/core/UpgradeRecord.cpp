/*
 * Keeps the card levels of the current stage apart from the upgrade counts of each stage, and
 * converts both to and from JSON.
 */
#include "game/core/UpgradeRecord.h"

#include "game/core/RecordJson.h"

// Only the part levels go; TotalUpgradeLevel and the per-stage counts carry on.
void UpgradeRecord::OnStageAdvance() { UpgradeMap.clear(); }

bool UpgradeRecord::AreAllCardsMaxLevel() const {
  for (const auto& part : EnumEntries<E_DrillParts>()) {
    auto it = UpgradeMap.find(part.value);
    // A part without an entry counts as level 0, so one missing part is enough for false; 4 fails
    // and 5 passes.
    if (it == UpgradeMap.end() || it->second <= 4) return false;
  }
  return true;
}

int UpgradeRecord::GetCardUpgradesForStage(int stage) const {
  auto it = CardUpgradesPerStage.find(stage);
  return it == CardUpgradesPerStage.end() ? 0 : it->second;
}

// A stage without an entry is created at 0 first, so its first upgrade gives 1.
void UpgradeRecord::IncrementCardUpgradeForCurrentStage(int currentStage) { ++CardUpgradesPerStage[currentStage]; }

void to_json(nlohmann::json& j, const UpgradeRecord& r) {
  j = nlohmann::json::object();
  record_json::WriteField(j, "TotalUpgradeLevel", r.TotalUpgradeLevel);
  record_json::WriteField(j, "UpgradeMap", r.UpgradeMap);
  record_json::WriteField(j, "CardUpgradesPerStage", r.CardUpgradesPerStage);
}

void from_json(const nlohmann::json& j, UpgradeRecord& r) {
  record_json::RequireObject(j, "UpgradeRecord");
  record_json::ReadField(j, "TotalUpgradeLevel", r.TotalUpgradeLevel);
  record_json::ReadField(j, "UpgradeMap", r.UpgradeMap);
  record_json::ReadField(j, "CardUpgradesPerStage", r.CardUpgradesPerStage);
}
