#pragma once
// UnitData: a unit row: row 1 is the drill, row 2 every ground block.
#include "game/data/DataTable.h"

#include <string_view>

namespace GameData {

class UnitData : public DataTable<UnitData> {
 public:
  static constexpr std::string_view kSheetName = "UnitData";

  int index = 0;
  float atk = 0;
  float hp = 0;

  static auto Fields() {
    return std::make_tuple(Field("index", &UnitData::index), Field("atk", &UnitData::atk), Field("hp", &UnitData::hp));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList UnitDataList{};
  static constexpr RowMap UnitDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::UnitData>;
