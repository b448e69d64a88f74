/*
 * Plays harvest and mini-game events through their HUD buttons, from the start of the event to the
 * payout, the popup or the grace period. A test starts the event with EventHelper, builds the
 * button with MakeButton and runs frames so that it can set itself up, then changes the items or
 * the clock. Harvest items go into the event's record; the progress bar turns them into stages,
 * pays the rewards and queues a popup. The stage reached is kept in the record as RewardIdx, so a
 * new bar can go on where another stopped.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/EventRecord.h"
#include "game/core/TimeSystem.h"
#include "game/data/HarvestEventData.h"
#include "game/events/EventHelper.h"
#include "game/events/EventPrefabs.h"
#include "game/events/EventService.h"
#include "game/events/Event_HarvestPopup.h"
#include "game/events/HarvestRewardProgress.h"
#include "game/hud/EventHudBase.h"
#include "game/hud/Event_HarvestHud.h"
#include "game/hud/Event_MiniGameHud.h"
#include "game/stage/RollDiceButton.h"
#include "game/ui/Item_Article.h"
#include "game/ui/Q.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/hud/HudTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using eng::DateTime;

// Loads small tables that the expected numbers below rest on. Event_TurkeyMayhem has two harvest
// rows, 10 items for 100 coins and 20 items for 4 dice. Event_ShineMine has none and so runs on
// the "default" row, which needs 30.
void FillEvents() {
  player_test::FillTable<GameData::EventData>(
      {"index:int", "event_key:string", "order:int", "event_type:Enum<E_EventType>", "event_period:int",
       "grace_period:int", "include_slot:bool", "include_drop:bool", "enable:bool",
       "open_type:Enum<E_MiniGameOpenType>"},
      {{"1", "Event_TurkeyMayhem", "1", "Event_Harvest", "5", "1", "false", "true", "true", "Popup"},
       {"2", "Event_ShineMine", "2", "Event_Harvest", "5", "1", "false", "true", "true", "Popup"},
       {"3", "Event_EggDrop", "1", "Event_MiniGame", "3", "1", "true", "true", "true", "Popup"},
       {"4", "Event_TreasureHunter", "2", "Event_MiniGame", "3", "1", "true", "true", "true", "Scene"}});
  player_test::FillTable<GameData::HarvestEventData>(
      {"index:int", "event_key:string", "need_count:int", "reward_idx:int"},
      {{"1", "Event_TurkeyMayhem", "10", "1"}, {"2", "Event_TurkeyMayhem", "20", "2"}, {"3", "default", "30", "2"}});
  player_test::FillRewards({{"1", "Coin_A", "100", ""}, {"2", "Dice", "4", ""}});
  // With 0.5, the second pass over an event's rows pays one and a half times the first.
  player_test::FillConfig({{"Event_Harvest_Reward_Growth_Rate", "0.5"}});
}

class EventButtonsTest : public hud_test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    InitPopups();
    EventPrefabs::RegisterAll(Engine().Service<eng::Assets>());
    // The service sits in a shared slot and must be there before a test calls EventHelper;
    // TearDown empties it so that the next test does not inherit it.
    IEventService::Use(std::make_shared<EventService>());
    FillEvents();
    SetClock(DateTime(2025, 3, 10, 14, 0, 0));
  }
  void TearDown() override {
    IEventService::Use(nullptr);
    HudTest::TearDown();
  }
  // A button object as the HUD builds it (hidden), with the component of its family.
  template <class Hud>
  Hud& MakeButton(const std::string& name) {
    eng::GameObject& go = eng::GameObject::Create(name);
    go.AddComponent<eng::Button>();
    // The object is hidden while Attach builds the component and shown last, so the component
    // wakes up complete.
    go.SetActive(false);
    Hud& hud = Hud::Attach(go);
    go.SetActive(true);
    return hud;
  }
  // Needs a path that exists below the root and ends at an object with a Text.
  static std::string Text(eng::GameObject& root, const std::string& path) {
    return root.GetTransform().Find(path)->GetGameObject().GetComponent<eng::Text>()->GetText();
  }
  // Counts the reward popups in the scene; the tests use it as the sign that a round of payouts
  // has finished.
  static int RewardPopups() { return static_cast<int>(eng::GameObject::FindObjectsOfType<RewardPopup>().size()); }
};

TEST_F(EventButtonsTest, TheTimeLabelCountsDownToTheEndOfTheActiveWindow) {
  ASSERT_TRUE(EventHelper::StartEvent("Event_TurkeyMayhem"));
  // Taken from the record, since the cases below place the clock by counting back from the real
  // end.
  const DateTime end = EventHelper::GetEventRecord("Event_TurkeyMayhem")->EndDate;
  auto& hud = MakeButton<Event_HarvestHud>("Harvest_Event_TurkeyMayhem");
  Frames(2);
  struct Case {
    eng::TimeSpan left;
    const char* text;
  };
  const Case cases[] = {
      {eng::TimeSpan::FromHours(24 * 4 + 7) + eng::TimeSpan::FromMinutes(20), "04d 07h"},
      {eng::TimeSpan::FromDays(1), "01d 00h"},
      {eng::TimeSpan::FromSeconds(24 * 3600 - 1), "23h 59m"},
      {eng::TimeSpan::FromSeconds(59), "00m 59s"},
      {eng::TimeSpan(), "00:00"},
      {eng::TimeSpan::FromHours(-5), "00:00"},
  };
  for (const Case& c : cases) {
    // The label is refreshed by hand right after the clock is set, with no frame between, so the
    // time left is exact. The negative case puts the clock five hours past the end.
    SetClock(end - c.left);
    hud.UpdateLeftTime();
    EXPECT_EQ(Text(hud.GetGameObject(), "LeftTimeText"), c.text);
  }
  // The label follows the clock on its own, every second.
  SetClock(end - eng::TimeSpan::FromSeconds(30));
  Advance(1.1);
  // The label keeps the value of its last tick. That came within a second of the 30 seconds, so 29
  // is shown although only 28.9 seconds are left by now.
  EXPECT_EQ(Text(hud.GetGameObject(), "LeftTimeText"), "00m 29s");
}

TEST_F(EventButtonsTest, FiftyItemsCrossThreeStagesAndPayOnce) {
  ASSERT_TRUE(EventHelper::StartEvent("Event_TurkeyMayhem"));
  auto& hud = MakeButton<Event_HarvestHud>("Harvest_Event_TurkeyMayhem");
  Frames(2);
  HarvestRewardProgress* bar = hud.rewardProgressComponent.TryGet();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsInitialized());
  // The record is stored under this id, not under the plain event key, as the stored JSON read
  // below shows.
  EXPECT_EQ(bar->FullEventId(), "Event_TurkeyMayhem_v1");
  Advance(1.5);  // the first check (0 items) draws the progress only
  // Balances are taken before the items are added, so the checks measure only what the stages
  // paid.
  const LargeNumber coins = UDS().GetItemCount(E_ItemType::Coin_A);
  const LargeNumber dice = UDS().GetItemCount(E_ItemType::Dice);

  std::vector<int> indexes;
  auto index = [] { return EventHelper::GetEventCustomInt("Event_TurkeyMayhem", "RewardIdx", 0); };
  // Fifty items pay for stages of 10, 20 and 15: the third stage is the first row again, half as
  // much higher. Five items are left, and the next stage needs 20 x 1.5 = 30, hence "5/30".
  UDS().AddItem(E_ItemType::Event_Harvest, 50);
  ASSERT_TRUE(RunUntil(
      [&] {
        // Noting the index on each poll catches the values in between; reading it only at the end
        // would miss a jump from 0 to 3.
        if (indexes.empty() || indexes.back() != index()) indexes.push_back(index());
        return RewardPopups() == 1;
      },
      20));
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3})) << "the index moves one stage at a time";
  // Stage 2 is the first row's second pass: 100 x 1.5 coins.
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coins + LargeNumber(250));
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), dice + LargeNumber(4));
  EXPECT_EQ(Text(bar->GetGameObject(), "CountText"), "5/30");
  const nlohmann::json stored = StoredRecord();
  // Custom values are stored as text, so the number is compared as a string.
  EXPECT_EQ(stored["EventRecordMap"]["Event_TurkeyMayhem_v1"]["CustomData"]["RewardIdx"], "3");
  Advance(3);
  EXPECT_EQ(RewardPopups(), 1);
  // The coins of stages 0 and 2 become one entry beside the dice, so three rewards are shown as
  // two in a single popup.
  EXPECT_TRUE(logs.Contains("[HarvestRewardProgress] Rewards merged: 3 → 2"));
}

TEST_F(EventButtonsTest, ASecondBarAndAPopupDroppedByASceneLoadChangeNoGrant) {
  ASSERT_TRUE(EventHelper::StartEvent("Event_TurkeyMayhem"));
  MakeButton<Event_HarvestHud>("Harvest_Event_TurkeyMayhem");
  // Both bars watch the same event and see the same items, so both try to collect the same stage.
  MakeButton<Event_HarvestHud>("Harvest_Event_TurkeyMayhem (2)");
  Frames(2);
  Advance(1.5);
  const LargeNumber coins = UDS().GetItemCount(E_ItemType::Coin_A);
  // The queue is busy, so the reward popup entry waits; a scene load drops it.
  eng::CompletionSource<void> busy;
  // The task stays unfinished until busy is completed, which keeps this entry running and whatever
  // is queued after it waiting.
  auto hold = [task = busy.GetTask()]() mutable -> eng::Task<void> { return task; };
  Q::Fire(hold, false);
  UDS().AddItem(E_ItemType::Event_Harvest, 10);
  Advance(5);
  // The running entry is not counted, so 1 means a single popup was queued by the two bars.
  EXPECT_EQ(Q::Count(), 1) << "one popup entry waits behind the busy queue";
  // The coins are there while the popup still waits: the grant does not depend on the popup being
  // shown.
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coins + LargeNumber(100)) << "paid once by two bars";
  EXPECT_TRUE(logs.HasWarning("Stage 0 was already collected; its reward is not granted again"));
  // The queue is cleared before the running entry is released; the other way round, the waiting
  // popup could start.
  Q::Clear();
  busy.TrySetResult();
  Advance(1);
  EXPECT_EQ(RewardPopups(), 0);
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coins + LargeNumber(100)) << "the dropped popup lost nothing";
  EXPECT_EQ(StoredRecord()["EventRecordMap"]["Event_TurkeyMayhem_v1"]["CustomData"]["RewardIdx"], "1");
}

TEST_F(EventButtonsTest, ABarDestroyedMidCheckStopsWithoutTouchingItsWidgets) {
  ASSERT_TRUE(EventHelper::StartEvent("Event_TurkeyMayhem"));
  auto& hud = MakeButton<Event_HarvestHud>("Harvest_Event_TurkeyMayhem");
  Frames(2);
  Advance(1.5);
  UDS().AddItem(E_ItemType::Event_Harvest, 50);
  Advance(0.5);  // inside the first stage's fill
  eng::DestroyImmediate(hud.GetGameObject());
  Advance(4);
  // The index moves only after a stage's fill, so a bar destroyed during the first fill leaves it
  // at 0 and the items untouched.
  EXPECT_EQ(EventHelper::GetEventCustomInt("Event_TurkeyMayhem", "RewardIdx", 0), 0)
      << "the unanimated stages stay for the next bar";
  // No items are added this time: the new bar finds the 50 items and the index in the record and
  // pays the three stages itself.
  auto& again = MakeButton<Event_HarvestHud>("Harvest_Event_TurkeyMayhem");
  Frames(2);
  ASSERT_TRUE(RunUntil([&] { return RewardPopups() == 1; }, 20));
  EXPECT_EQ(EventHelper::GetEventCustomInt("Event_TurkeyMayhem", "RewardIdx", 0), 3);
  (void)again;
}

TEST_F(EventButtonsTest, TheGracePeriodPaysNothingAndTheBarWaitsForIt) {
  ASSERT_TRUE(EventHelper::StartEvent("Event_TurkeyMayhem"));
  auto& hud = MakeButton<Event_HarvestHud>("Harvest_Event_TurkeyMayhem");
  Frames(2);
  Advance(1.5);
  // Fifteen items pay for the first stage of 10 and leave 5 of the 20 needed for the next, so the
  // index stops at 1.
  UDS().AddItem(E_ItemType::Event_Harvest, 15);
  ASSERT_TRUE(RunUntil([&] { return RewardPopups() == 1; }, 20));
  // One minute past the end lies inside the grace period that the event table grants.
  SetClock(EventHelper::GetEventRecord("Event_TurkeyMayhem")->EndDate.AddMinutes(1));
  UDS().AddItem(E_ItemType::Event_Harvest, 100);
  // The count is still 15 after a stage of 10 was paid: the inventory holds the total collected,
  // and the bar subtracts the finished stages.
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Event_Harvest), LargeNumber(15)) << "no currency in the grace period";
  // Written straight into the record, because AddItem gives nothing now. Ninety items would cover
  // several more stages, so an unchanged index proves that the bar itself refuses to pay.
  EventHelper::GetEventRecord("Event_TurkeyMayhem")->EventInventory[E_ItemType::Event_TurkeyMayhem] = LargeNumber(90);
  // The direct write does not go through AddItem, so the check is asked for by hand.
  hud.rewardProgressComponent->TriggerRewardCheck();
  Advance(3);
  EXPECT_EQ(EventHelper::GetEventCustomInt("Event_TurkeyMayhem", "RewardIdx", 0), 1) << "nothing paid in the grace";
  hud.UpdateLeftTime();
  EXPECT_EQ(Text(hud.GetGameObject(), "LeftTimeText"), "00:00");
}

TEST_F(EventButtonsTest, TwoHarvestInstancesKeepTheirOwnStage) {
  ASSERT_TRUE(EventHelper::StartEvent("Event_TurkeyMayhem"));
  // A stage other than 0, so that a value leaking into the second harvest event would be noticed.
  EventHelper::SetEventCustomInt("Event_TurkeyMayhem", "RewardIdx", 2);
  EventHelper::CompleteEvent("Event_TurkeyMayhem", true);
  ASSERT_TRUE(EventHelper::StartEvent("Event_ShineMine"));
  auto& hud = MakeButton<Event_HarvestHud>("Harvest_Event_ShineMine");
  Frames(2);
  EXPECT_EQ(hud.rewardProgressComponent->GetRewardIndex(), 0);
  EXPECT_EQ(hud.rewardProgressComponent->GetNeedCount(), 30) << "a key without rows runs the default track";
  EXPECT_EQ(Text(hud.rewardProgressComponent->GetGameObject(), "CountText"), "0/30");
}

TEST_F(EventButtonsTest, TheMiniGameButtonFollowsItsCurrencyAndOpensItsPopup) {
  ASSERT_TRUE(EventHelper::StartEvent("Event_EggDrop"));
  auto& hud = MakeButton<Event_MiniGameHud>("MiniGame_Event_EggDrop");
  Frames(2);
  // The test has added no items, so the 10 were already there once the event had started.
  EXPECT_EQ(Text(hud.GetGameObject(), "CoinCountText"), "10");
  UDS().SubItem(E_ItemType::Event_MiniGame, 3);
  EXPECT_EQ(Text(hud.GetGameObject(), "CoinCountText"), "7") << "at once";

  eng::Assets& assets = Engine().Service<eng::Assets>();
  // A bare popup under the key the button asks for, so that the click has something to load.
  assets.RegisterPrefab("Popup_Event_EggDrop", [](eng::Transform* parent) -> eng::GameObject& {
    eng::GameObject& root = PopupPrefabs::PopupRootObject("Popup_Event_EggDrop", parent, true, false);
    root.AddComponent<PopupRoot>();
    return root;
  });
  // A Hold roll button refuses the click (and stops auto-roll).
  eng::GameObject& rollGo = eng::GameObject::Create("RollDiceButton");
  auto& roll = rollGo.AddComponent<RollDiceButton>();
  Frames(2);
  // In this state a click must open nothing, and it moves the roll button on to Wait. Setting
  // Normal afterwards lets the same click through.
  roll.SetState(RollDiceButtonState::Hold);
  hud.button->onClick.Invoke();
  Frames(5);
  EXPECT_EQ(OpenPopup("Popup_Event_EggDrop"), nullptr);
  EXPECT_EQ(roll.State(), RollDiceButtonState::Wait);
  roll.SetState(RollDiceButtonState::Normal);
  hud.button->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return OpenPopup("Popup_Event_EggDrop") != nullptr; }, 3));
}

TEST_F(EventButtonsTest, AKeyThatIsNoItemLeavesTheButtonUnbound) {
  // Replaces the table from FillEvents with a single event whose key matches no E_ItemType, so no
  // currency can be found for it.
  player_test::FillTable<GameData::EventData>(
      {"index:int", "event_key:string", "order:int", "event_type:Enum<E_EventType>", "event_period:int",
       "grace_period:int", "include_slot:bool", "include_drop:bool", "enable:bool",
       "open_type:Enum<E_MiniGameOpenType>"},
      {{"1", "Event_Nothing", "1", "Event_MiniGame", "3", "1", "true", "true", "true", "Popup"}});
  ASSERT_TRUE(EventHelper::StartEvent("Event_Nothing"));
  EXPECT_TRUE(logs.HasWarning("event_key 'Event_Nothing'를 E_ItemType으로 파싱할 수 없습니다."));
  auto& hud = MakeButton<Event_MiniGameHud>("MiniGame_Event_Nothing");
  Frames(2);
  // An empty key marks the button as unbound, which is why the click below opens nothing.
  EXPECT_TRUE(hud.EventKey().empty());
  EXPECT_NE(Text(hud.GetGameObject(), "LeftTimeText"), "") << "the time label still runs";
  hud.button->onClick.Invoke();
  Frames(5);
  EXPECT_EQ(OpenPopup("Popup_Event_Nothing"), nullptr);
}

TEST_F(EventButtonsTest, TheHarvestPopupShowsProgressRewardAndTime) {
  ASSERT_TRUE(EventHelper::StartEvent("Event_TurkeyMayhem"));
  // The total is 14 and the index 1: the first stage used 10, so 4 of 20 are shown and the slider
  // stands at 4 / 20 = 0.2. Both values are set before the popup opens.
  EventHelper::GetEventRecord("Event_TurkeyMayhem")->EventInventory[E_ItemType::Event_TurkeyMayhem] = LargeNumber(14);
  EventHelper::SetEventCustomInt("Event_TurkeyMayhem", "RewardIdx", 1);
  eng::Task<Event_HarvestPopup*> open =
      PopupManager::Instance()->Add<Event_HarvestPopup>("Popup_Event_TurkeyMayhem", E_PopupType::Default);
  ASSERT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 3));
  Event_HarvestPopup* popup = open.Result();
  ASSERT_NE(popup, nullptr);
  Frames(2);
  eng::GameObject& root = popup->GetGameObject();
  EXPECT_EQ(Text(root, "Panel/CoinCountText"), "4/20");
  EXPECT_FLOAT_EQ(root.GetTransform().Find("Panel/CoinProgress")->GetGameObject().GetComponent<eng::Slider>()->Value(),
                  0.2f);
  // Index 1 selects the second harvest row, whose reward is the dice.
  EXPECT_EQ(root.GetTransform().Find("Panel/Reward")->GetGameObject().GetComponent<Item_Article>()->GetItemType(),
            E_ItemType::Dice);
  // Five periods of 24 hours would read "04d 23h" here, so the end is not counted as full days
  // from the start at 14:00.
  EXPECT_EQ(Text(root, "Panel/LeftTimeText"), "04d 18h");
  ASSERT_NE(root.GetTransform().Find("Panel/CloseButton"), nullptr);
}

}  // namespace
