/*
 * Turns short lists in a test into table rows and puts a real EventService behind EventHelper, so
 * that rotation runs as it does in the game. A test fills its rows, sets the clock where dates
 * matter, starts events and then reads their records through the fixture. The registered service
 * is shared state, which the fixture sets before each test and clears after it.
 */
#pragma once
// What the timed-event tests share: a player record with the real event service registered, the
// EventData rows and reward tracks filled from the test, and the game clock set by the test.
#include "game/core/EventRecord.h"
#include "game/core/IEventService.h"
#include "game/data/EventData.h"
#include "game/data/HarvestEventData.h"
#include "game/data/RewardData.h"
#include "game/events/EventHelper.h"
#include "game/events/EventService.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace events_test {

// Tests fill this by position in braces, so the order of the fields matters; the last two may be
// left out.
struct EventRow {
  std::string key;
  int order;
  std::string type;  // E_EventType member
  int period;
  int grace;
  bool enable = true;
  std::string openType = "Popup";
};

// The index column counts the rows from 1 as they are given and is independent of `order`. The
// cells have to stay in step with the ten column headers below.
inline void FillEvents(const std::vector<EventRow>& rows) {
  std::vector<std::vector<std::string>> cells;
  int index = 1;
  for (const EventRow& r : rows)
    cells.push_back({std::to_string(index++), r.key, std::to_string(r.order), r.type, std::to_string(r.period),
                     std::to_string(r.grace), "false", "true", r.enable ? "true" : "false", r.openType});
  player_test::FillTable<GameData::EventData>(
      {"index:int", "event_key:string", "order:int", "event_type:Enum<E_EventType>", "event_period:int",
       "grace_period:int", "include_slot:bool", "include_drop:bool", "enable:bool",
       "open_type:Enum<E_MiniGameOpenType>"},
      cells);
}

// Track rows (event_key, need_count, reward_idx).
inline void FillHarvestTrack(const std::vector<std::tuple<std::string, int, int>>& rows) {
  std::vector<std::vector<std::string>> cells;
  int index = 1;
  for (const auto& [key, need, reward] : rows)
    cells.push_back({std::to_string(index++), key, std::to_string(need), std::to_string(reward)});
  player_test::FillTable<GameData::HarvestEventData>(
      {"index:int", "event_key:string", "need_count:int", "reward_idx:int"}, cells);
}

class EventsTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
    IEventService::Use(std::make_shared<EventService>());
  }
  void TearDown() override { IEventService::Use(nullptr); }

  // Gives the record of the key's current version. It throws when there is none, so the test fails
  // with the key in the message. The reference is good only while that record stays in the map,
  // and a clean-up can remove it.
  EventRecord& RecordOf(const std::string& key) {
    EventRecord* r = EventHelper::GetEventRecord(key);
    if (!r) throw std::logic_error("no record of " + key);
    return *r;
  }

  UserData* record = nullptr;
};

}  // namespace events_test
