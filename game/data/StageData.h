#pragma once
// StageData: a stage row with its game mode.
#include "game/core/E_GameMode.h"
#include "game/data/DataTable.h"

#include <string_view>

namespace GameData {

class StageData : public DataTable<StageData> {
 public:
  static constexpr std::string_view kSheetName = "StageData";

  int index = 0;
  E_GameMode mode = E_GameMode{};
  int stage = 0;

  static auto Fields() {
    return std::make_tuple(Field("index", &StageData::index), Field("mode", &StageData::mode),
                           Field("stage", &StageData::stage));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList StageDataList{};
  static constexpr RowMap StageDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::StageData>;
