#pragma once
// DefineData: the define table; its rows are DefineRow records (one remote-configuration parameter with its default
// value; the remote configuration may overwrite `value` in the loaded row).
#include "game/core/DefineRow.h"
#include "game/data/DataTable.h"

#include <string_view>

namespace GameData {

class DefineData : public DefineRow, public DataTable<DefineData> {
 public:
  static constexpr std::string_view kSheetName = "DefineData";

  static auto Fields() {
    return std::make_tuple(Field("index", &DefineData::index), Field("key", &DefineData::key),
                           Field("value", &DefineData::value), Field("created_at", &DefineData::created_at),
                           Field("enable", &DefineData::enable));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList DefineDataList{};
  static constexpr RowMap DefineDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::DefineData>;
