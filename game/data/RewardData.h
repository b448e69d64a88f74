#pragma once
// RewardData: the reward table; its rows are RewardRow records (an item type, an amount and optional custom data). Also
// the in-memory reward that code builds with the default constructor and passes to reward popups and
// UserDataSystem.AddItem.
#include "game/core/RewardRow.h"
#include "game/data/DataTable.h"

#include <string_view>

namespace GameData {

class RewardData : public RewardRow, public DataTable<RewardData> {
 public:
  static constexpr std::string_view kSheetName = "RewardData";

  static auto Fields() {
    return std::make_tuple(Field("index", &RewardData::index), Field("type", &RewardData::type),
                           Field("amount", &RewardData::amount), Field("custom_data", &RewardData::custom_data));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList RewardDataList{};
  static constexpr RowMap RewardDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::RewardData>;
