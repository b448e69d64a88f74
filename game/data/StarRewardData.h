#pragma once
// StarRewardData: one step of the star track: the star count at which it is reached, the bonus it gives, its reward row
// and the content it opens.
#include "game/data/DataTable.h"
#include "game/data/E_AccountBonusType.h"

#include <string>
#include <string_view>

namespace GameData {

class StarRewardData : public DataTable<StarRewardData> {
 public:
  static constexpr std::string_view kSheetName = "StarRewardData";

  int index = 0;
  int star_count = 0;
  E_AccountBonusType bonus_type = E_AccountBonusType{};
  int value = 0;
  int reward_idx = 0;
  std::string custom_data;

  static auto Fields() {
    return std::make_tuple(Field("index", &StarRewardData::index), Field("star_count", &StarRewardData::star_count),
                           Field("bonus_type", &StarRewardData::bonus_type), Field("value", &StarRewardData::value),
                           Field("reward_idx", &StarRewardData::reward_idx),
                           Field("custom_data", &StarRewardData::custom_data));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList StarRewardDataList{};
  static constexpr RowMap StarRewardDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::StarRewardData>;
