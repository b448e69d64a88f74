#pragma once
// DefineData: one remote-configuration parameter with its default value; the remote configuration may overwrite `value`
// in the loaded row.
#include "game/data/DataTable.h"

#include <string>
#include <string_view>

namespace GameData {

class DefineData : public DataTable<DefineData> {
 public:
  static constexpr std::string_view kSheetName = "DefineData";

  int index = 0;
  std::string key;
  std::string value;
  std::string created_at;
  bool enable = false;

  static auto Fields() {
    return std::make_tuple(Field("index", &DefineData::index), Field("key", &DefineData::key),
                           Field("value", &DefineData::value), Field("created_at", &DefineData::created_at),
                           Field("enable", &DefineData::enable));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static inline const ListPtr& DefineDataList = rows_;
  static inline const MapPtr& DefineDataMap = map_;
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::DefineData>;
