#pragma once
// What the mini-game tests share: a player record with the real event service, one mini-game row
// in the slot (started, so its instance has its record and its 10 items), rewards and Config.
#include "game/core/EventRecord.h"
#include "game/data/RewardData.h"
#include "game/events/EventHelper.h"
#include "tests/game/events/EventsTestSupport.h"

#include <map>
#include <string>

namespace minigame_test {

class MiniGameTest : public events_test::EventsTest {
 protected:
  // Fills the slot with the one row `key` (period 3 days, grace 1) and starts it.
  void StartMiniGame(const std::string& key, const std::string& openType) {
    events_test::FillEvents({{key, 1, "Event_MiniGame", 3, 1, true, openType}});
    ASSERT_TRUE(EventHelper::StartEvent(key));
    eventKey = key;
  }
  EventRecord& Record() { return RecordOf(eventKey); }
  // Moves the game clock into the instance's grace period.
  void EnterGrace() { SetClock(Record().EndDate.AddHours(1)); }
  LargeNumber Items(E_ItemType type) { return UDS().GetItemCount(type); }

  std::string eventKey;
};

}  // namespace minigame_test
