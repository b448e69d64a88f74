#pragma once
// CollectionEventData: one collectable card: its season, its group (album set) and its rarity 1 to 5.
#include "game/data/DataTable.h"

#include <string_view>

namespace GameData {

class CollectionEventData : public DataTable<CollectionEventData> {
 public:
  static constexpr std::string_view kSheetName = "CollectionEventData";

  int index = 0;
  int season = 0;
  int group = 0;
  int rarity = 0;

  static auto Fields() {
    return std::make_tuple(Field("index", &CollectionEventData::index), Field("season", &CollectionEventData::season),
                           Field("group", &CollectionEventData::group), Field("rarity", &CollectionEventData::rarity));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList CollectionEventDataList{};
  static constexpr RowMap CollectionEventDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::CollectionEventData>;
