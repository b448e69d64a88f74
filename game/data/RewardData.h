#pragma once
// RewardData: one reward (an item type, an amount and optional custom data); also the in-memory reward record that code
// builds with the default constructor and passes to reward popups and UserDataSystem.AddItem.
#include "game/core/E_ItemType.h"
#include "game/data/DataTable.h"

#include <string>
#include <string_view>

namespace GameData {

class RewardData : public DataTable<RewardData> {
 public:
  static constexpr std::string_view kSheetName = "RewardData";

  int index = 0;
  E_ItemType type = E_ItemType{};
  int amount = 0;
  std::string custom_data;

  static auto Fields() {
    return std::make_tuple(Field("index", &RewardData::index), Field("type", &RewardData::type),
                           Field("amount", &RewardData::amount), Field("custom_data", &RewardData::custom_data));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static inline const ListPtr& RewardDataList = rows_;
  static inline const MapPtr& RewardDataMap = map_;
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::RewardData>;
