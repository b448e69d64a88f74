/*
 * Runs EventHelper and Event_RankUtils against a fake event service and a player record that the
 * tests fill by hand. The rotation tests have the service return a prepared RotationStep, so they
 * check the order of the callbacks, a throwing callback and the block on re-entering a slot, not
 * how an event is chosen. The later tests write the record's maps directly and read them back
 * through the helpers. The registered service is shared state: TearDown clears it, since some
 * checks here rely on starting with none.
 */
#include "game/core/EventRecord.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "game/events/Event_RankUtils.h"
#include "game/raids/BotHelper.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Returns whatever the test put in `step`, for any slot, and counts the calls. `during` runs
// inside the call, before the step is returned, so a test can call the helper again while the
// outer step is still open.
class RotatingEvents : public player_test::FakeEventService {
 public:
  RotationStep step;
  std::function<void()> during;
  int calls = 0;
  RotationStep AdvanceRotation(E_EventType) override {
    ++calls;
    if (during) during();
    return step;
  }
};

// Only the key is set, because the callbacks in these tests read nothing else from the row.
std::shared_ptr<GameData::EventData> Row(const std::string& key) {
  auto row = std::make_shared<GameData::EventData>();
  row->event_key = key;
  return row;
}

class EventHelperTest : public player_test::PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    record = &UseRecord();
  }
  void TearDown() override { IEventService::Use(nullptr); }
  UserData* record = nullptr;
};

TEST_F(EventHelperTest, ARotationStepReportsItsExpiryThenItsStartAndSurvivesAFailingCallback) {
  std::vector<std::string> calls;
  EventHelper::CheckAndStartNextEvent(
      E_EventType::Event_Harvest, [&](const auto&) { calls.push_back("expired"); },
      [&](const auto&) { calls.push_back("started"); });
  EXPECT_TRUE(calls.empty()) << "no event service: no rotation";

  auto events = std::make_shared<RotatingEvents>();
  IEventService::Use(events);
  // The first row is the one that expired, the second the one that started.
  events->step = {Row("Event_A"), Row("Event_B")};
  EventHelper::CheckAndStartNextEvent(
      E_EventType::Event_Harvest,
      [&](const GameData::EventData& e) {
        calls.push_back("expired " + e.event_key);
        // Thrown after the entry is pushed, so the list shows that the callback ran. The exception
        // must end up in the error log and must not keep the start callback from running.
        throw std::runtime_error("boom");
      },
      [&](const GameData::EventData& e) { calls.push_back("started " + e.event_key); });
  EXPECT_EQ(calls, (std::vector<std::string>{"expired Event_A", "started Event_B"}));
  EXPECT_TRUE(logs.HasError("[EventUtils] Exception in onEventExpired callback: boom"));

  // Empty callbacks and steps that did nothing are fine.
  events->step = {};
  EventHelper::CheckAndStartNextEvent(E_EventType::Event_Harvest, {}, {});
  // The call made before the service was registered never reached it, so the two are the A/B step
  // and the empty one.
  EXPECT_EQ(events->calls, 2);
}

TEST_F(EventHelperTest, ASlotInItsStepIsNotSteppedAgain) {
  auto events = std::make_shared<RotatingEvents>();
  IEventService::Use(events);
  // The nested Event_Rank call is refused before it reaches the service. The Event_MiniGame call
  // gets through and runs this function again, but by then both slots are held, so both inner
  // calls are refused and the recursion ends. The service is therefore called twice: once for
  // Event_Rank and once for Event_MiniGame.
  events->during = [] {
    EventHelper::CheckAndStartNextEvent(E_EventType::Event_Rank, {}, {});
    EventHelper::CheckAndStartNextEvent(E_EventType::Event_MiniGame, {}, {});  // another slot runs
  };
  EventHelper::CheckAndStartNextEvent(E_EventType::Event_Rank, {}, {});
  EXPECT_TRUE(logs.HasWarning("[EventUtils] Event_Rank is already being processed. Skipping duplicate call."));
  EXPECT_EQ(events->calls, 2);
  events->during = {};
  EventHelper::CheckAndStartNextEvent(E_EventType::Event_Rank, {}, {});
  EXPECT_EQ(events->calls, 3) << "free again once the step is over";
}

TEST_F(EventHelperTest, TheRecordIsTheOneOfTheEventsCurrentVersion) {
  record->EventRecordMap["Event_A_v1"].EventId = "Event_A";
  record->EventRecordMap["Event_A_v2"].EventId = "Event_A";
  // Without an entry in EventVersionMap the version counts as 1, so the key is looked up as
  // "Event_A_v1".
  EXPECT_EQ(EventHelper::GetEventRecord("Event_A"), &record->EventRecordMap["Event_A_v1"]);
  record->EventVersionMap["Event_A"] = 2;
  EXPECT_EQ(EventHelper::GetEventRecord("Event_A"), &record->EventRecordMap["Event_A_v2"]);
  // Version 3 has no record, and the lookup gives null instead of falling back to version 2.
  record->EventVersionMap["Event_A"] = 3;
  EXPECT_EQ(EventHelper::GetEventRecord("Event_A"), nullptr);
  EXPECT_EQ(EventHelper::GetEventRecord(""), nullptr);
}

TEST_F(EventHelperTest, TheRankRaceReadsItsItemRewardAndListFromTheRecord) {
  EXPECT_EQ(Event_RankUtils::GetCurrentItemType(), E_ItemType::None);
  EXPECT_FALSE(Event_RankUtils::CanClaimPreviousCycleReward());
  EXPECT_TRUE(Event_RankUtils::GetRankList(false).empty());

  auto events = std::make_shared<player_test::FakeEventService>();
  events->SetCurrent(E_EventType::Event_Rank, "Event_PrestigeClub");
  IEventService::Use(events);
  EXPECT_EQ(Event_RankUtils::GetCurrentEventKey(), "Event_PrestigeClub");
  EXPECT_EQ(Event_RankUtils::GetCurrentItemType(), E_ItemType::None) << "no record yet";
  // The version map has no entry for this key, so the helpers look for the "_v1" record.
  EventRecord& r = record->EventRecordMap["Event_PrestigeClub_v1"];
  // The index is stored as text. "99" is a number without an item and gives None, while "x" is no
  // number and gives the same item as "1".
  const std::pair<std::string, E_ItemType> items[] = {{"1", E_ItemType::Event_PrestigeClub_1},
                                                      {"3", E_ItemType::Event_PrestigeClub_3},
                                                      {"99", E_ItemType::None},
                                                      {"x", E_ItemType::Event_PrestigeClub_1}};
  for (const auto& [index, type] : items) {
    r.CustomData["CurrentItemIndex"] = index;
    EXPECT_EQ(Event_RankUtils::GetCurrentItemType(), type) << index;
  }
  r.Set("PreviousCycleRewardAvailable", true);
  EXPECT_TRUE(Event_RankUtils::CanClaimPreviousCycleReward());

  std::vector<RankUser> list(3);
  // The stored scores are 5, 40 and 90, and reading sorts them from the highest down. The player's
  // 40 is replaced by the item count, 0 here, so the order becomes High 90, Low 5, Me 0. With the
  // stored 40 the player would come second.
  list[0] = {"b1", "Low", 5, false, 2};
  list[1] = {"", "Me", 40, true, 1};
  list[2] = {"b2", "High", 90, false, 3};
  Event_RankUtils::SaveRankList(r, list);
  // Only the first user is compared. The text fixes the field names and their order, and the comma
  // at its end shows that more users follow.
  const std::string first = R"({"users":[{"BotId":"b1","Nickname":"Low","Score":5,"IsMe":false,"AvatarIdx":2},)";
  EXPECT_EQ(r.CustomData.at("RankList").substr(0, first.size()), first);
  const std::vector<RankUser> sorted = Event_RankUtils::GetRankList(false);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].Nickname, "High");
  EXPECT_TRUE(sorted[2].IsMe) << "the player's entry follows the cycle item's count (none yet)";
  EXPECT_EQ(sorted[0].AvatarIdx, BotHelper::CalculateAvatar("High")) << "bot avatars follow their names";
  r.CustomData["RankList"] = "{not json";
  EXPECT_TRUE(Event_RankUtils::GetRankList(false).empty());
  EXPECT_TRUE(logs.HasError("[Event_RankUtils] Failed to load rank list: "));
  // This parses as JSON but holds no list, and it must give an empty result just as the broken
  // text does.
  r.CustomData["RankList"] = R"({"users":null})";
  EXPECT_TRUE(Event_RankUtils::GetRankList(false).empty());
}

}  // namespace
