#pragma once
// HarvestEventData: the harvest event's reward track: one row per step; rows keyed "default" serve an event without
// rows of its own.
#include "game/data/DataTable.h"
#include "game/data/IProgressEventData.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace GameData {

class HarvestEventData : public DataTable<HarvestEventData>, public IProgressEventData {
 public:
  static constexpr std::string_view kSheetName = "HarvestEventData";

  int index = 0;
  std::string event_key;
  int need_count = 0;
  int reward_idx = 0;

  static auto Fields() {
    return std::make_tuple(Field("index", &HarvestEventData::index), Field("event_key", &HarvestEventData::event_key),
                           Field("need_count", &HarvestEventData::need_count),
                           Field("reward_idx", &HarvestEventData::reward_idx));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList HarvestEventDataList{};
  static constexpr RowMap HarvestEventDataMap{};

  // A need below 1 is refused (a check over it could never end).
  static std::optional<std::pair<size_t, std::string>> RowProblem(const HarvestEventData& row) {
    if (row.need_count >= 1) return std::nullopt;
    return std::make_pair(size_t{2}, "need_count " + std::to_string(row.need_count) + " is below 1");
  }

  const std::string& EventKey() const override { return event_key; }
  int NeedCount() const override { return need_count; }
  int RewardIdx() const override { return reward_idx; }
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::HarvestEventData>;
