#pragma once
// SlotSymbolData: one lucky-slot symbol: its symbol id, what it pays in the middle row, and when it is on the reels
// (the column `evnet_type` is spelled so).
#include "game/data/DataTable.h"
#include "game/data/E_SlotEventType.h"

#include <string>
#include <string_view>

namespace GameData {

class SlotSymbolData : public DataTable<SlotSymbolData> {
 public:
  static constexpr std::string_view kSheetName = "SlotSymbolData";

  int index = 0;
  int symbol = 0;
  E_SlotEventType evnet_type = E_SlotEventType{};
  bool jackpot_only = false;
  bool is_default = false;
  std::string event_key;

  static auto Fields() {
    return std::make_tuple(
        Field("index", &SlotSymbolData::index), Field("symbol", &SlotSymbolData::symbol),
        Field("evnet_type", &SlotSymbolData::evnet_type), Field("jackpot_only", &SlotSymbolData::jackpot_only),
        Field("is_default", &SlotSymbolData::is_default), Field("event_key", &SlotSymbolData::event_key));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList SlotSymbolDataList{};
  static constexpr RowMap SlotSymbolDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::SlotSymbolData>;
