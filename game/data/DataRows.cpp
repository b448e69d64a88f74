/*
 * Answers row lookups from the statically held tables: single rows go through FindRow over a
 * table's index map, while the whole-table answers are copied out of its row list.
 */
#include "game/data/DataRows.h"

#include "game/data/ConfigHelper.h"
#include "game/data/PriceData.h"
#include "game/data/RewardData.h"
#include "game/data/StarRewardData.h"
#include "game/data/StoreData.h"

namespace GameData {

namespace {

// The table's row with the index; null when the table is not loaded or has no such row.
template <class Table>
std::shared_ptr<Table> FindRow(const typename Table::MapPtr& rows, int index) {
  if (!rows) return nullptr;
  auto it = rows->find(index);
  return it == rows->end() ? nullptr : it->second;
}

}  // namespace

std::shared_ptr<const StoreRow> DataRows::FindStore(int index) {
  return FindRow<StoreData>(StoreData::StoreDataMap, index);
}

std::shared_ptr<const PriceRow> DataRows::FindPrice(int index) {
  return FindRow<PriceData>(PriceData::PriceDataMap, index);
}

std::shared_ptr<const RewardRow> DataRows::FindReward(int index) {
  return FindRow<RewardData>(RewardData::RewardDataMap, index);
}

std::vector<std::shared_ptr<const StoreRow>> DataRows::StoreRows() {
  std::vector<std::shared_ptr<const StoreRow>> rows;
  // Copies the shared pointers, so the caller's rows stay alive after a reload installs a new
  // list; an unloaded table gives an empty vector.
  if (const auto& list = StoreData::StoreDataList.Get()) rows.assign(list->begin(), list->end());
  return rows;
}

std::vector<int> DataRows::StarRewardCounts() {
  std::vector<int> counts;
  // One entry per row in sheet order, repeated counts included; no list gives no counts.
  if (const auto& list = StarRewardData::StarRewardDataList.Get())
    for (const auto& row : *list) counts.push_back(row->star_count);
  return counts;
}

std::vector<int> DataRows::ConfigIntList(ConfigKey key) { return ConfigHelper::GetValueAsListInt(key); }

}  // namespace GameData
