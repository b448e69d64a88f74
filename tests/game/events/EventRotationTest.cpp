/*
 * Follows timed events through their life with the real EventService: rows are loaded, a start
 * writes a versioned record, and later clock times take it from active through grace to expired.
 * Dates, items and custom data are kept per instance, under the key plus its version, and are read
 * back through EventHelper. A start takes its dates from the clock, so tests that depend on them
 * set the clock first. Moving the clock changes the status at once, but the next event starts only
 * when a rotation step is run.
 */
#include "game/core/EventProgress.h"
#include "game/core/TimeSystem.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "tests/game/events/EventsTestSupport.h"

#include <string>
#include <vector>

namespace {

using eng::DateTime;
using events_test::EventRow;

class EventRotationTest : public events_test::EventsTest {
 protected:
  // One rotation step of the slot; the keys it expired and started.
  std::pair<std::string, std::string> Step(E_EventType type) {
    // A half left empty means that its callback did not run: {"", "Event_A"} is a start without an
    // expiry, and two empty strings are a step that reported nothing.
    std::pair<std::string, std::string> seen;
    EventHelper::CheckAndStartNextEvent(
        type, [&](const GameData::EventData& e) { seen.first = e.event_key; },
        [&](const GameData::EventData& e) { seen.second = e.event_key; });
    return seen;
  }
};

// An event ends at 09:00, and a start before 09:00 counts as the day before. With a period of 1, a
// start on 10 March at 08:59:59 ends one second later, while a start at 09:00:00 ends on 11 March
// at 09:00. Grace days are added to that end: period 3 and grace 2 from 10 March 14:30 give 13 and
// 15 March.
TEST_F(EventRotationTest, StartsAreDatedByTheNineOClockRule) {
  struct Case {
    DateTime now;
    int period, grace;
    DateTime end, graceEnd;
  };
  const Case cases[] = {
      {DateTime(2025, 3, 10, 8, 59, 59), 1, 0, DateTime(2025, 3, 10, 9, 0, 0), DateTime(2025, 3, 10, 9, 0, 0)},
      {DateTime(2025, 3, 10, 9, 0, 0), 1, 0, DateTime(2025, 3, 11, 9, 0, 0), DateTime(2025, 3, 11, 9, 0, 0)},
      {DateTime(2025, 3, 10, 14, 30, 0), 3, 2, DateTime(2025, 3, 13, 9, 0, 0), DateTime(2025, 3, 15, 9, 0, 0)},
      {DateTime(2025, 3, 10, 14, 30, 0), 3, -4, DateTime(2025, 3, 13, 9, 0, 0), DateTime(2025, 3, 13, 9, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.ToString("yyyy-MM-dd HH:mm:ss"));
    events_test::FillEvents({{"Event_TurkeyMayhem", 1, "Event_Harvest", c.period, c.grace}});
    SetClock(c.now);
    // The same key is started once per case without a clean-up between. Each start takes the next
    // version, so the records don't collide and RecordOf finds the newest one.
    ASSERT_TRUE(EventHelper::StartEvent("Event_TurkeyMayhem"));
    const EventRecord& r = RecordOf("Event_TurkeyMayhem");
    EXPECT_EQ(r.StartDate, c.now);
    EXPECT_EQ(r.EndDate, c.end);
    EXPECT_EQ(r.GracePeriodEnd, c.graceEnd);
    // A negative grace is treated as 0, so the end and the grace end fall on the same moment.
    if (c.grace < 0) {
      EXPECT_TRUE(logs.HasWarning("잘못된 grace_period 값: -4일"));
      EXPECT_EQ(EventHelper::FindRow("Event_TurkeyMayhem")->grace_period, 0) << "the loaded row keeps the correction";
    }
  }
  // There is one version for each of the four cases. The log entry checked next belongs to the
  // first case, where the event ended a second after its start.
  EXPECT_EQ(record->EventVersionMap.at("Event_TurkeyMayhem"), 4);
  EXPECT_TRUE(
      logs.Contains("[EventUtils] 이벤트 시작: Event_TurkeyMayhem_v1 (Type: Event_Harvest, Order: 1)\n"
                    "종료: 2025-03-10 09:00 / 유예: 2025-03-10 09:00"));
}

TEST_F(EventRotationTest, TheStatusFollowsTheClockWithInclusiveEnds) {
  events_test::FillEvents({{"Event_A", 1, "Event_Harvest", 3, 2}, {"Event_Z", 1, "Event_Rank", 1, 0}});
  const DateTime start(2025, 3, 10, 14, 30, 0);
  SetClock(start);
  EXPECT_EQ(EventHelper::GetEventStatus("Event_A"), E_EventStatus::NotStarted) << "no record";
  EventHelper::StartEvent("Event_A");
  EventHelper::StartEvent("Event_Z");
  // Fetched after the start because the table below takes its times from this record. Event_A ends
  // on 13 March at 09:00 and its grace on 15 March at 09:00; Event_Z ends on 11 March at 09:00
  // with no grace.
  const EventRecord& a = RecordOf("Event_A");
  struct Case {
    DateTime at;
    E_EventStatus a, z;
  };
  // Each limit is tried at its exact tick and one tick later. The limit itself still belongs to
  // the state that ends there, and the next state begins one tick after.
  const Case cases[] = {
      {start.AddTicks(-1), E_EventStatus::NotStarted, E_EventStatus::NotStarted},
      {start, E_EventStatus::Active, E_EventStatus::Active},
      {DateTime(2025, 3, 11, 9, 0, 0), E_EventStatus::Active, E_EventStatus::Active},
      {DateTime(2025, 3, 11, 9, 0, 0).AddTicks(1), E_EventStatus::Active, E_EventStatus::Expired},
      {a.EndDate, E_EventStatus::Active, E_EventStatus::Expired},
      {a.EndDate.AddTicks(1), E_EventStatus::GracePeriod, E_EventStatus::Expired},
      {a.GracePeriodEnd, E_EventStatus::GracePeriod, E_EventStatus::Expired},
      {a.GracePeriodEnd.AddTicks(1), E_EventStatus::Expired, E_EventStatus::Expired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.ToRoundTripString());
    // No rotation step runs in this loop, so the status has to come from the record's dates and
    // the clock alone. The first case even sets the clock back to before the start.
    SetClock(c.at);
    EXPECT_EQ(EventHelper::GetEventStatus("Event_A"), c.a);
    EXPECT_EQ(EventHelper::GetEventStatus("Event_Z"), c.z) << "grace 0: straight from Active to Expired";
    EXPECT_EQ(EventHelper::IsEventActive("Event_A"), c.a == E_EventStatus::Active);
    // This is true while the event is active as well, so it means "not past the grace end". Code
    // that needs the grace state alone must compare the status.
    EXPECT_EQ(EventHelper::IsEventInGracePeriod("Event_A"),
              c.a == E_EventStatus::Active || c.a == E_EventStatus::GracePeriod);
  }
}

// The count goes from 10 at the start to 15 after adding 5, stays there when 16 are asked for, and
// drops to 11 when 4 are taken in the grace period.
TEST_F(EventRotationTest, TheEventInventoryTakesItemsOnlyWhileActiveAndGivesThemUntilTheGraceEnd) {
  events_test::FillEvents({{"Event_EggDrop", 1, "Event_MiniGame", 3, 1}});
  SetClock(DateTime(2025, 3, 10, 12, 0, 0));
  EventHelper::StartEvent("Event_EggDrop");
  const E_ItemType egg = E_ItemType::Event_EggDrop;
  EXPECT_EQ(EventHelper::GetEventItemCount("Event_EggDrop", egg), LargeNumber(10)) << "a mini game starts with 10";
  // The reactive value is keyed by the full id with its version, and it has to agree with the
  // count read from the record by plain key.
  EXPECT_EQ(UDS().Reactive.GetEventCurrentValue("Event_EggDrop_v1", egg), LargeNumber(10));
  EXPECT_TRUE(logs.Contains("[EventUtils] 미니 게임 이벤트 시작 시 재화 지급: Event_EggDrop x 10"));

  // The general AddItem call reaches the inventory of the running event, so event items need no
  // separate path here.
  UDS().AddItem(egg, 5);
  EXPECT_EQ(UDS().GetItemCount(egg), LargeNumber(15));
  EXPECT_FALSE(EventHelper::SubEventItem("Event_EggDrop", egg, LargeNumber(16)));
  EXPECT_EQ(UDS().GetItemCount(egg), LargeNumber(15)) << "taking more than is held changes nothing";

  // One second past the end the event is in its grace period: adding is refused, but taking still
  // works, so players can spend what they hold.
  SetClock(RecordOf("Event_EggDrop").EndDate.AddSeconds(1));
  EXPECT_FALSE(EventHelper::AddEventItem("Event_EggDrop", egg, LargeNumber(1)));
  EXPECT_TRUE(logs.HasWarning("[EventUtils] Event Event_EggDrop is not active. Status: GracePeriod"));
  EXPECT_TRUE(EventHelper::SubEventItem("Event_EggDrop", egg, LargeNumber(4)));
  EXPECT_EQ(UDS().Reactive.GetEventCurrentValue("Event_EggDrop_v1", egg), LargeNumber(11));

  SetClock(RecordOf("Event_EggDrop").GracePeriodEnd.AddSeconds(1));
  EXPECT_FALSE(EventHelper::SubEventItem("Event_EggDrop", egg, LargeNumber(1)));
  EXPECT_TRUE(logs.HasWarning("[EventUtils] Event Event_EggDrop grace period expired. Status: Expired"));
  EXPECT_EQ(UDS().GetItemCount(egg), LargeNumber(11)) << "items of an ended instance count until its clean-up";

  // A second instance of the key starts empty (10 again); the first stays until the clean-up.
  EventHelper::StartEvent("Event_EggDrop");
  EXPECT_EQ(EventHelper::GetFullEventId("Event_EggDrop"), "Event_EggDrop_v2");
  EXPECT_EQ(UDS().GetItemCount(egg), LargeNumber(10));
  // Read by full id, because a lookup by plain key now leads to version 2.
  EXPECT_EQ(record->EventRecordMap.at("Event_EggDrop_v1").EventInventory.at(egg), LargeNumber(11));
  EXPECT_FALSE(EventHelper::AddEventItem("Event_Nothing", egg, LargeNumber(1)));
  EXPECT_TRUE(logs.HasWarning("[EventUtils] Event Event_Nothing not found. Please start the event first."));
}

TEST_F(EventRotationTest, TheSlotRunsItsRowsInOrderAndLoops) {
  // The rows are listed out of order, so the sequence expected below has to come from the order
  // column. Position in the list matters only between Event_B and Event_B2, which share order 2.
  events_test::FillEvents({{"Event_C", 3, "Event_Harvest", 1, 0},
                           {"Event_A", 1, "Event_Harvest", 1, 0},
                           {"Event_B", 2, "Event_Harvest", 1, 0},
                           {"Event_B2", 2, "Event_Harvest", 1, 0},
                           {"Event_Off", 4, "Event_Harvest", 1, 0, false},
                           {"Event_Zero", 0, "Event_Harvest", 1, 0}});
  SetClock(DateTime(2025, 3, 10, 12, 0, 0));
  std::vector<std::pair<std::string, std::string>> steps;
  for (int i = 0; i < 5; ++i) {
    steps.push_back(Step(E_EventType::Event_Harvest));
    EXPECT_EQ(Step(E_EventType::Event_Harvest), (std::pair<std::string, std::string>{})) << "still running";
    // Moves just past the grace end of the event that was started last, so the next step reports
    // its expiry and the following start together. Without this move each later step would find
    // the event still running.
    SetClock(RecordOf(steps.back().second).GracePeriodEnd.AddSeconds(1));
  }
  // Equal orders: the earlier row; the disabled row never runs; after the highest order the
  // rotation starts over above order 0.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"", "Event_A"}, {"Event_A", "Event_B"}, {"Event_B", "Event_C"}, {"Event_C", "Event_A"}, {"Event_A", "Event_B"}};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(EventHelper::GetEventLoopCount(E_EventType::Event_Harvest), 1);
  EXPECT_TRUE(logs.Contains(
      "[EventUtils] 마지막 이벤트 완료. 다음 번에는 처음부터 다시 시작합니다. (Type: Event_Harvest, Loop: 1회차)"));
  // Five of the six rows count, since only the disabled one is left out. Event_B2 and Event_Zero
  // are included although the steps above never started them.
  EXPECT_EQ(EventHelper::GetTotalEventCount(E_EventType::Event_Harvest), 5);

  // Without looping the last order has no successor.
  EventHelper::CompleteEvent("Event_C", false);
  EXPECT_EQ(EventHelper::GetNextEvent(E_EventType::Event_Harvest, false), nullptr);
  EXPECT_TRUE(EventHelper::IsAllEventsCompleted(E_EventType::Event_Harvest));
  // With looping, a row of order 0 is reached only here: nothing is above the last completed.
  EXPECT_EQ(EventHelper::GetNextEvent(E_EventType::Event_Harvest, true)->event_key, "Event_Zero");
  EXPECT_TRUE(logs.Contains("[EventManager] 이벤트 순환: Event_Harvest 타입의 이벤트를 처음부터 다시 시작합니다."));
  // After a reset the search is again for the lowest order above 0, which gives Event_A with order
  // 1 and passes over Event_Zero.
  EventHelper::ResetEventProgress(E_EventType::Event_Harvest);
  EXPECT_EQ(EventHelper::GetNextEvent(E_EventType::Event_Harvest, false)->event_key, "Event_A");
}

TEST_F(EventRotationTest, ADisabledSlotAndARefusedStartReportNothing) {
  // Two ways for a slot to start nothing: its only row is disabled and is never picked, or its row
  // is picked but has a period of 0 days and the start is refused.
  events_test::FillEvents({{"Event_Off", 1, "Event_Harvest", 1, 0, false}, {"Event_Bad", 1, "Event_MiniGame", 0, 0}});
  SetClock(DateTime(2025, 3, 10, 12, 0, 0));
  EXPECT_EQ(EventHelper::GetCurrentEvent(E_EventType::Event_Harvest, true), nullptr);
  EXPECT_EQ(Step(E_EventType::Event_Harvest), (std::pair<std::string, std::string>{}));
  EXPECT_FALSE(EventHelper::StartEvent("Event_Off"));
  EXPECT_TRUE(logs.HasWarning("[EventUtils] 비활성화된 이벤트입니다: Event_Off"));

  EXPECT_EQ(Step(E_EventType::Event_MiniGame), (std::pair<std::string, std::string>{}))
      << "a refused start is not reported as a start";
  EXPECT_TRUE(logs.HasError("[EventUtils] 잘못된 event_period 값: 0일 (eventKey: Event_Bad)"));
  // The check comes after both refusals, so neither may leave a partly filled record behind.
  EXPECT_TRUE(record->EventRecordMap.empty());
  EXPECT_FALSE(EventHelper::StartEvent("Event_Missing"));
  EXPECT_TRUE(logs.HasError("[EventUtils] 존재하지 않는 이벤트: Event_Missing"));

  // A version collision keeps the taken version.
  events_test::FillEvents({{"Event_EggDrop", 1, "Event_MiniGame", 1, 0}});
  // The record is there but the version map has no entry for the key, so the start works out
  // version 1 and runs into it.
  record->EventRecordMap["Event_EggDrop_v1"].EventId = "Event_EggDrop";
  EXPECT_FALSE(EventHelper::StartEvent("Event_EggDrop"));
  EXPECT_TRUE(logs.HasError("[EventUtils] 이미 존재하는 이벤트: Event_EggDrop_v1. 버전 관리 오류!"));
  // The version number is stored even though the start failed.
  EXPECT_EQ(record->EventVersionMap.at("Event_EggDrop"), 1);
}

TEST_F(EventRotationTest, AfterAnAbsenceTheSameKeyRestartsAsANewVersionWithoutExpiry) {
  events_test::FillEvents(
      {{"Event_EggDrop", 1, "Event_MiniGame", 3, 1}, {"Event_TreasureHunter", 2, "Event_MiniGame", 3, 1}});
  SetClock(DateTime(2025, 3, 10, 12, 0, 0));
  EXPECT_EQ(Step(E_EventType::Event_MiniGame).second, "Event_EggDrop");
  // Copied as a value because the clean-up below removes the record. The start on 10 March with
  // period 3 and grace 1 puts it on 14 March at 09:00.
  const DateTime graceEnd = RecordOf("Event_EggDrop").GracePeriodEnd;

  SetClock(graceEnd);
  EventHelper::Initialize();
  EXPECT_EQ(record->EventRecordMap.size(), 1u) << "removed only strictly after the grace end";
  SetClock(graceEnd.AddDays(3));
  UDS().Reactive.GetEventItem("Event_EggDrop_v1", E_ItemType::Event_EggDrop);
  EventHelper::Initialize();
  EXPECT_TRUE(record->EventRecordMap.empty());
  EXPECT_TRUE(logs.Contains("[EventUtils] Cleaned up expired event: Event_EggDrop_v1"));
  EXPECT_TRUE(StoredRecord()["EventRecordMap"].empty()) << "the clean-up is saved with the file";

  // The clean-up removed the old record before this step, so there is no expiry to report.
  // Event_EggDrop was not marked as completed either, so order 1 comes up again and not
  // Event_TreasureHunter with order 2. The version number outlives the record, which is why the
  // new instance is v2.
  EXPECT_EQ(Step(E_EventType::Event_MiniGame), (std::pair<std::string, std::string>{"", "Event_EggDrop"}));
  EXPECT_EQ(EventHelper::GetFullEventId("Event_EggDrop"), "Event_EggDrop_v2");
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Event_EggDrop), LargeNumber(10));
}

TEST_F(EventRotationTest, AFailingStepStillReleasesTheSlotAndRunsTheCallbacks) {
  // Lets the real step happen first and then attaches an error, so the helper receives a started
  // row and a failure in the same result.
  class Failing : public EventService {
   public:
    RotationStep AdvanceRotation(E_EventType type) override {
      RotationStep step = EventService::AdvanceRotation(type);
      // The exception travels inside the step and is not thrown here. That lets the helper run the
      // callbacks first and throw it afterwards.
      step.error = std::make_exception_ptr(std::runtime_error("disk full"));
      return step;
    }
  };
  // Replaces the plain service that the fixture registered in SetUp.
  IEventService::Use(std::make_shared<Failing>());
  events_test::FillEvents({{"Event_A", 1, "Event_Harvest", 1, 0}});
  std::string started;
  EXPECT_THROW(EventHelper::CheckAndStartNextEvent(E_EventType::Event_Harvest, {},
                                                   [&](const GameData::EventData& e) { started = e.event_key; }),
               std::runtime_error);
  EXPECT_EQ(started, "Event_A");
  // A slot left in this set would have its later steps skipped as duplicates.
  EXPECT_TRUE(Engine().Service<EventHelper::State>().processing.empty());
}

TEST_F(EventRotationTest, CustomDataGoesToTheCurrentInstance) {
  events_test::FillEvents({{"Event_A", 1, "Event_Harvest", 1, 0}});
  // There is no record to hold the value yet, so the write is dropped with a warning and the read
  // below returns its default, 7.
  EventHelper::SetEventCustomInt("Event_A", "RewardIdx", 3);
  EXPECT_TRUE(logs.HasWarning("[EventUtils] Event Event_A not found."));
  EXPECT_EQ(EventHelper::GetEventCustomInt("Event_A", "RewardIdx", 7), 7);
  EventHelper::StartEvent("Event_A");
  EventHelper::SetEventCustomInt("Event_A", "RewardIdx", 3);
  EventHelper::SetEventCustomBool("Event_A", "HasShownOpenPopup", true);
  EventHelper::SetEventCustomFloat("Event_A", "Rate", 2.5f);
  EventHelper::SetEventCustomString("Event_A", "Name", "x");
  // Custom values are kept as text in one map whatever their type, and true is stored as "1".
  EXPECT_EQ(RecordOf("Event_A").CustomData.at("HasShownOpenPopup"), "1");
  EXPECT_EQ(EventHelper::GetEventCustomInt("Event_A", "RewardIdx", 0), 3);
  EXPECT_FLOAT_EQ(EventHelper::GetEventCustomFloat("Event_A", "Rate", 0.f), 2.5f);
  EXPECT_EQ(EventHelper::GetEventCustomString("Event_A", "Missing", "d"), "d");
  EXPECT_TRUE(EventHelper::GetEventCustomBool("Event_A", "HasShownOpenPopup", false));
}

}  // namespace
