// One Lucky slot play from the forced middle row to the hide: what is granted, how many icons fly
// and in which order, the all-match popup, raids, and the run's time bound.
#include "engine/audio/Haptics.h"
#include "engine/audio/HapticsRecorder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/raids/BotHelper.h"
#include "game/slot/AllMatchPopup.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/ui/SceneStackManager.h"
#include "tests/game/slot/LuckySlotTestSupport.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace lucky_test {
namespace {

// One play: the forced symbols and the state before it, then what the counters, the flights and
// the order of payment must show. The row holds symbol numbers as in InstallSymbols, not table
// indexes.
struct MiddleRowCase {
  const char* name;
  std::array<int, 3> row;
  int multiplier;
  int shieldsBefore;  // of at most 4
  bool eventRunning;
  // Gains, not totals. Coins are given in multipliers, so 500 stands for 500 x 14 = 7000 coins,
  // and shields come on top of shieldsBefore.
  double dice, coinMultipliers, shields, eventItems;
  std::vector<int> flights;
  std::vector<std::string> order;
  bool popup;
};

TEST_F(LuckySlotTest, EachMiddleRowPaysItsEventsOneAfterAnotherAndHidesOnce) {
  // The amounts follow from single symbols. A 9 gives 3 dice and a 5 gives 125 coin multipliers,
  // so 5, 5, 9 at multiplier 2 pays 2 x 125 x 2 = 500 and 3 x 2 = 6. A 2 gives 3 shields: 2, 2, 9
  // at multiplier 17 makes 102 shields, of which 2 fit beside the 2 held, 100 turn into dice, and
  // the 9 adds 51, hence 151 dice. The shield flight shows the whole reward, 9 icons for three
  // shields although only 4 fit, and large amounts fly fewer icons than they grant.
  const std::vector<MiddleRowCase> cases = {
      {"a coin pair then dice at multiplier 2", {5, 5, 9}, 2, 0, true, 6, 500, 0, 0, {50, 6}, {"coins", "dice"}, false},
      {"a jackpot-only pair pays only the third", {3, 3, 4}, 1, 0, true, 0, 75, 0, 0, {50}, {"coins"}, false},
      {"three different jackpot-only symbols pay nothing", {3, 6, 8}, 1, 0, true, 0, 0, 0, 0, {}, {}, false},
      {"three shields: the room, then the rest as dice",
       {2, 2, 2},
       1,
       0,
       true,
       5,
       0,
       4,
       0,
       {9, 5},
       {"shields", "dice"},
       true},
      {"a shield overflow of 100 flies 40 dice",
       {2, 2, 9},
       17,
       2,
       true,
       151,
       0,
       2,
       0,
       {50, 40, 50},
       {"shields", "dice", "dice"},
       false},
      {"three dice", {9, 9, 9}, 1, 0, true, 9, 0, 0, 0, {9}, {"dice"}, true},
      {"three coins", {5, 5, 5}, 1, 0, true, 0, 375, 0, 0, {50}, {"coins"}, true},
      {"an event symbol without a running event pays nothing",
       {10, 9, 5},
       1,
       0,
       false,
       3,
       125,
       0,
       0,
       {3, 50},
       {"dice", "coins"},
       false},
      {"an event pair pays the running event's item",
       {10, 10, 9},
       1,
       0,
       true,
       3,
       0,
       0,
       2,
       {2, 3},
       {"event", "dice"},
       false},
  };
  for (const MiddleRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Captures this case alone, so the count of hides below starts from zero each time.
    LogCapture caseLogs;
    record = &UseRecord();
    SetDice(0);
    record->Inventory[E_ItemType::Shield] = LargeNumber(c.shieldsBefore);
    record->DiceResultMultiplier = c.multiplier;
    events->added.clear();
    // Set anew for each case, because the case without a running event empties the service's list.
    events->SetCurrent(E_EventType::Event_MiniGame, "Event_EggDrop");
    MakeSlot();
    if (!c.eventRunning) {
      // The event's symbols went on the strips when the machine first started; the event ended since.
      slot->ShowLuckySlot();
      Frames(2);
      events->currentEvents.clear();
    }

    const Run run = Play(c.row[0], c.row[1], c.row[2]);
    ASSERT_TRUE(run.idle);
    // The reels must really stop on the forced symbols; right payments alone would not show that.
    EXPECT_EQ(slot->luckySlot->GetMiddleRowSymbols(), std::vector<int>(c.row.begin(), c.row.end()));
    EXPECT_EQ(Count(E_ItemType::Dice), c.dice);
    EXPECT_EQ(Count(E_ItemType::Coin_A), c.coinMultipliers * COIN_UNIT);
    EXPECT_EQ(Count(E_ItemType::Shield), c.shieldsBefore + c.shields);
    double eventItems = 0;
    // A grant carries its own count, so the counts are added up instead of counting grants: the
    // event pair must give 2.
    for (const auto& grant : events->added) eventItems += grant.count.ToDouble();
    EXPECT_EQ(eventItems, c.eventItems);
    EXPECT_EQ(run.flights, c.flights) << fmt::format("{}", fmt::join(run.flights, ","));
    EXPECT_EQ(run.order, c.order) << fmt::format("{}", fmt::join(run.order, ","));
    EXPECT_EQ(caseLogs.Count("[SlotManager] HideSlotMachine"), 1);
    // Compared as a boolean so that the other cases also prove the line absent. The second
    // overflow case has different numbers and must not log this one.
    const bool threeShields = c.row == std::array<int, 3>{2, 2, 2};
    EXPECT_EQ(caseLogs.Has(eng::LogLevel::Info, "[SlotManager] Shield reward: 9, Overflow dice: 5"), threeShields);
    if (!c.eventRunning) {
      EXPECT_TRUE(caseLogs.HasWarning("현재 진행중인 Event_MiniGame이 없습니다!"));
    }
    // Nothing more arrives after the hide.
    Advance(3);
    EXPECT_EQ(Count(E_ItemType::Dice), c.dice);
    EXPECT_EQ(caseLogs.Count("[SlotManager] HideSlotMachine"), 1);
    EXPECT_FALSE(slot->luckySlotContainer->ActiveSelf());

    // Clears the stage for the next case, which builds objects with the same names. The container
    // is inactive after the hide, so a plain Find could miss it, and the frames let the deferred
    // destruction happen.
    for (const char* name : {"Parts", "Drill", "StageManager", "Hud", SlotManager::NAME, SlotManager::CONTAINER_NAME})
      if (eng::GameObject* go = eng::GameObject::FindIncludingInactive(name)) eng::Destroy(go);
    Frames(2);
  }
}

TEST_F(LuckySlotTest, TheSpinSoundsAndPulsesEveryThirdSymbolOfASpinningReel) {
  MakeSlot();
  eng::HapticsRecorder& recorder = *Engine().Service<eng::Haptics>().Recorder();
  slot->StartReelHaptic(0);
  // Taken after the start, so that a clip played by StartReelHaptic itself is not counted.
  const size_t before = recorder.PlayedClips().size();
  // Six changes pulse at the third and the sixth, which makes two clips.
  for (int i = 1; i <= 6; ++i) slot->OnSymbolChange(0);
  EXPECT_EQ(recorder.PlayedClips().size() - before, 2u);
  slot->OnSymbolChange(1);  // not spinning: ignored
  EXPECT_EQ(slot->reelSymbolChangeCounters.count(1), 0u);
  slot->OnReelStop(0);
  EXPECT_TRUE(slot->spinningReels.empty());
}

TEST_F(LuckySlotTest, AReelThatNeverStopsEndsTheRunAtTheBound) {
  MakeSlot();
  // Far longer than the run's bound, so the reels cannot stop by themselves in this test.
  slot->luckySlot->mainRotateTime = 1000.f;
  const double start = Engine().RealtimeSinceStartup();
  // The limit of 40 s lies above the manager's 30 s, so it is the manager that ends the run and
  // not the test's wait.
  const Run run = Play(9, 9, 9, 40);
  ASSERT_TRUE(run.idle);
  EXPECT_NEAR(Engine().RealtimeSinceStartup() - start, SlotManager::LUCKY_SLOT_TIME_LIMIT, 0.2);
  EXPECT_TRUE(logs.HasError("[SlotManager] The Lucky slot did not finish within 30 s"));
  EXPECT_FALSE(slot->luckySlot->ReelsSpin);
  EXPECT_FALSE(slot->IsRunning());
  Advance(2);
  // SetDice is not called here, so 30 is the count the record began with.
  EXPECT_EQ(Count(E_ItemType::Dice), 30);  // nothing paid
  EXPECT_FALSE(slot->luckySlotContainer->ActiveSelf());
}

TEST_F(LuckySlotTest, APopupThatNeverClosesIsClosedUnpaidAtTheBound) {
  MakeSlot();
  SetDice(0);
  slot->SetFixedSlotValues(9, 9, 9);
  sm->gameState = E_GameState::Processing;
  slot->ShowLuckySlot();
  slot->RunLuckySlot();
  ASSERT_TRUE(RunUntil([&] { return slot->GetOpenPopup() != nullptr; }, 5));
  // A Ref, because the popup may be destroyed during the wait below. A dead reference then reads
  // as null and counts as closed.
  eng::Ref<AllMatchPopup> popup(slot->GetOpenPopup());
  popup->doNotClose = true;  // its own close is refused
  ASSERT_TRUE(RunUntil([&] { return sm->GetState() == E_GameState::Idle; }, 40));
  EXPECT_TRUE(logs.HasError("[SlotManager] The Lucky slot did not finish within 30 s"));
  EXPECT_EQ(slot->GetOpenPopup(), nullptr);
  EXPECT_TRUE(!popup || popup->IsClosing());
  // Events still queued would be paid after the run was given up. The three seconds that follow
  // would reveal a late payment.
  EXPECT_TRUE(slot->slotEventQueue.empty());
  Advance(3);
  EXPECT_EQ(Count(E_ItemType::Dice), 0);
}

TEST_F(LuckySlotTest, APopupThatCannotLoadStillPaysTheEvent) {
  MakeSlot();
  SetDice(0);
  // Must come before Play, which opens the popup as soon as the three equal symbols have landed.
  Engine().Service<eng::Assets>().FailKey(AllMatchPopup::KEY, "the test breaks it");
  const Run run = Play(9, 9, 9);
  ASSERT_TRUE(run.idle);
  EXPECT_TRUE(logs.HasError("[SlotManager] PopupAllMatch could not be opened"));
  EXPECT_EQ(Count(E_ItemType::Dice), 9);
  EXPECT_EQ(run.flights, std::vector<int>{9});
}

class LuckySlotRaidTest : public LuckySlotTest {
 protected:
  void SetUp() override {
    LuckySlotTest::SetUp();
    for (const char* scene : {SlotManager::SCENE_ATTACK, SlotManager::SCENE_STEAL})
      Engine().RegisterScene(scene, [](eng::Scene&) { eng::GameObject::Create("RaidScene"); });
  }
  bool InRaidScene() { return eng::GameObject::Find("RaidScene") != nullptr; }
};

TEST_F(LuckySlotRaidTest, ThreeAttacksShowThePopupWithoutAmountThenStartTheAttackAndHideAtTheCurtain) {
  MakeSlot();
  slot->SetFixedSlotValues(7, 7, 7);
  sm->gameState = E_GameState::Processing;
  slot->ShowLuckySlot();
  slot->RunLuckySlot();
  ASSERT_TRUE(RunUntil([&] { return slot->GetOpenPopup() != nullptr; }, 5));
  AllMatchPopup& popup = *slot->GetOpenPopup();
  EXPECT_FALSE(popup.rewardAmounts.front()->GetGameObject().ActiveSelf());
  ASSERT_NE(popup.eventIcon->GetSprite(), nullptr);
  EXPECT_EQ(popup.eventIcon->GetSprite()->name, "Slot_07");
  // Waits for the log line rather than for a state, to stop at the frame of the hide and look at
  // the scene before the raid loads.
  ASSERT_TRUE(RunUntil([&] { return logs.Has(eng::LogLevel::Info, "[SlotManager] HideSlotMachine"); }, 10));
  EXPECT_FALSE(InRaidScene()) << "the machine hides when the curtain shows, before the raid scene";
  EXPECT_EQ(sm->GetState(), E_GameState::Idle);
  ASSERT_TRUE(RunUntil([&] { return InRaidScene(); }, 10));
  EXPECT_FALSE(BotHelper::currentAttackBotId().empty());
  // The manager belongs to the stage and goes away with it when the raid scene replaces it.
  EXPECT_EQ(SlotManager::Instance(), nullptr);
  EXPECT_EQ(UDS().GetUD().BotDatabase.size(), static_cast<size_t>(BotHelper::INITIAL_BOT_COUNT));
}

TEST_F(LuckySlotRaidTest, ARaidThatIsNotLastHandsOnAtTheCurtainAndASecondRaidIsSkipped) {
  MakeSlot();
  SetDice(0);
  slot->SetFixedSlotValues(7, 1, 9);  // an attack, a steal, dice
  sm->gameState = E_GameState::Processing;
  slot->ShowLuckySlot();
  slot->RunLuckySlot();
  // The first dice mark the moment when both raids have been dealt with and the third event is
  // paid.
  ASSERT_TRUE(RunUntil([&] { return Count(E_ItemType::Dice) > 0; }, 15));
  EXPECT_FALSE(InRaidScene()) << "the next events are paid while the curtain covers the stage";
  EXPECT_EQ(Count(E_ItemType::Dice), 3);
  EXPECT_TRUE(logs.Has(eng::LogLevel::Info, "[SlotManager] A second raid in one result is skipped: Steal"));
  EXPECT_FALSE(logs.HasWarning("[SlotManager] A second raid"));
  EXPECT_FALSE(BotHelper::currentAttackBotId().empty());
  // The skipped steal must not choose a target either; only the attack has one.
  EXPECT_TRUE(BotHelper::currentStealBotId().empty());
  ASSERT_TRUE(RunUntil([&] { return InRaidScene(); }, 10));
}

}  // namespace
}  // namespace lucky_test
