#pragma once
// EventData: one timed event: its key, its slot and place in the slot's rotation, its periods and flags.
#include "game/core/E_EventType.h"
#include "game/data/DataTable.h"
#include "game/data/E_MiniGameOpenType.h"

#include <string>
#include <string_view>

namespace GameData {

class EventData : public DataTable<EventData> {
 public:
  static constexpr std::string_view kSheetName = "EventData";

  int index = 0;
  std::string event_key;
  int order = 0;
  E_EventType event_type = E_EventType{};
  int event_period = 0;
  int grace_period = 0;
  bool include_slot = false;
  bool include_drop = false;
  bool enable = false;
  E_MiniGameOpenType open_type = E_MiniGameOpenType{};

  static auto Fields() {
    return std::make_tuple(
        Field("index", &EventData::index), Field("event_key", &EventData::event_key), Field("order", &EventData::order),
        Field("event_type", &EventData::event_type), Field("event_period", &EventData::event_period),
        Field("grace_period", &EventData::grace_period), Field("include_slot", &EventData::include_slot),
        Field("include_drop", &EventData::include_drop), Field("enable", &EventData::enable),
        Field("open_type", &EventData::open_type));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList EventDataList{};
  static constexpr RowMap EventDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::EventData>;
