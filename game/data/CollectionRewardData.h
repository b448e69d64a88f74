#pragma once
// CollectionRewardData: the reward for completing a card group of a season: RewardData indices.
#include "game/data/DataTable.h"

#include <string_view>
#include <vector>

namespace GameData {

class CollectionRewardData : public DataTable<CollectionRewardData> {
 public:
  static constexpr std::string_view kSheetName = "CollectionRewardData";

  int index = 0;
  int season = 0;
  int group = 0;
  std::vector<int> reward_list;

  static auto Fields() {
    return std::make_tuple(Field("index", &CollectionRewardData::index), Field("season", &CollectionRewardData::season),
                           Field("group", &CollectionRewardData::group),
                           Field("reward_list", &CollectionRewardData::reward_list));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList CollectionRewardDataList{};
  static constexpr RowMap CollectionRewardDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::CollectionRewardData>;
