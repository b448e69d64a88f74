/*
 * Works out what the player's star count has earned by scanning the star reward table at each
 * call. Unlock checks and totals walk the rows directly, while the list queries pass a condition
 * to SortedWhere, which filters and orders them. Null rows are skipped throughout.
 */
#include "game/hud/StarBonusHelper.h"

#include "engine/core/Log.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

int StarCount() { return GameServices::UDS().GetUD().StarCount; }

// The table's rows in file order; none before the table is loaded.
const GameData::StarRewardData::List& TableRows() {
  // Static, so that the returned reference stays valid; it also serves when the table counts as
  // loaded but its list pointer is null.
  static const GameData::StarRewardData::List empty;
  if (!GameData::StarRewardData::isLoaded) return empty;
  const auto& rows = GameData::StarRewardData::StarRewardDataList;
  return rows ? *rows : empty;
}

// The condition receives a row that is known not to be null. The result shares the table's row
// objects, so a write through one would change the table.
template <class Pred>
StarBonusHelper::Rows SortedWhere(Pred keep) {
  StarBonusHelper::Rows rows;
  for (const auto& row : TableRows())
    if (row && keep(*row)) rows.push_back(row);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a->star_count < b->star_count; });
  return rows;
}

}  // namespace

bool StarBonusHelper::IsUnlocked(E_AccountBonusType bonusType) {
  // Empty means that no row has the kind, which differs from a threshold of 0. With rows at 30 and
  // 10 stars the kind unlocks at 10.
  std::optional<int> lowest;
  for (const auto& row : TableRows())
    if (row && row->bonus_type == bonusType) lowest = lowest ? std::min(*lowest, row->star_count) : row->star_count;
  return !lowest || StarCount() >= *lowest;
}

int StarBonusHelper::GetBonusValue(E_AccountBonusType bonusType) {
  const auto& rows = TableRows();
  if (rows.empty()) return 0;
  const int stars = StarCount();
  int sum = 0;
  // Reached rows add up: with +5 at 10 stars, +5 at 20 and +10 at 30, a count of 25 gives 10.
  for (const auto& row : rows)
    if (row && row->bonus_type == bonusType && row->star_count <= stars) sum += row->value;
  return sum;
}

int StarBonusHelper::GetMaxRollMultBonus() {
  const auto& rows = TableRows();
  if (rows.empty()) return 0;
  const int stars = StarCount();
  std::optional<int> best;
  // The best reached row replaces the lesser ones: reached values 10 and 20 give 20, not 30.
  for (const auto& row : rows)
    if (row && row->bonus_type == E_AccountBonusType::Inc_MaxRollMult && row->star_count <= stars)
      best = best ? std::max(*best, row->value) : row->value;
  return best.value_or(0);
}

StarBonusHelper::Row StarBonusHelper::GetNextBonus(E_AccountBonusType bonusType) {
  const int stars = StarCount();
  Rows pending = SortedWhere([&](const auto& r) { return r.bonus_type == bonusType && r.star_count > stars; });
  return pending.empty() ? nullptr : pending.front();
}

int StarBonusHelper::GetStarsUntilNextBonus(E_AccountBonusType bonusType) {
  const Row next = GetNextBonus(bonusType);
  // A pending row lies strictly above the count, so the difference is at least 1 and cannot be
  // mistaken for -1. A next row at 30 with 25 stars gives 5.
  return next ? next->star_count - StarCount() : -1;
}

StarBonusHelper::Rows StarBonusHelper::GetAchievedBonuses() {
  const int stars = StarCount();
  return SortedWhere([&](const auto& r) { return r.star_count <= stars; });
}

StarBonusHelper::Rows StarBonusHelper::GetPendingBonuses() {
  const int stars = StarCount();
  return SortedWhere([&](const auto& r) { return r.star_count > stars; });
}

StarBonusHelper::Rows StarBonusHelper::GetNewlyAchievedBonuses(int fromStarCount, std::optional<int> toStarCount) {
  const int to = toStarCount ? *toStarCount : StarCount();
  if (fromStarCount >= to) return {};
  // The lower bound is left out and the upper one included, so back-to-back ranges report a row
  // once: 10 to 20 skips a row at 10 and takes one at 20.
  return SortedWhere([&](const auto& r) { return r.star_count > fromStarCount && r.star_count <= to; });
}

StarBonusHelper::Rows StarBonusHelper::GetAllBonusesOfType(E_AccountBonusType bonusType) {
  return SortedWhere([&](const auto& r) { return r.bonus_type == bonusType; });
}

void StarBonusHelper::LogCurrentBonuses() {
  eng::Log::Info("[StarBonusHelper] ===== Current Star Count: {0} =====", StarCount());
  for (const auto& entry : EnumTable<E_AccountBonusType>::kEntries) {
    const std::string_view name = entry.name;
    // The member name's prefix picks the form of the line; a kind with neither prefix is not
    // logged.
    if (name.starts_with("Open_"))
      eng::Log::Info("[StarBonusHelper] {0}: {1}", name, IsUnlocked(entry.value) ? "Unlocked" : "Locked");
    else if (name.starts_with("Inc_"))
      eng::Log::Info("[StarBonusHelper] {0}: +{1}", name, GetBonusValue(entry.value));
  }
}
