/*
 * Drives the cheat panel as a tester would: a test opens it, fills inputs, picks dropdown entries
 * and presses buttons, then compares the toast, the panel's texts, the log and the player's
 * record. Tables and running events are prepared before Open, so that the panel shows them. The
 * first fixture works without an event service; CheatEventsTest adds one for the event and
 * collection commands. The last two tests follow the delayed steps, where a later toast cancels
 * the reload after an unlock but not the restart after a reset.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventRecord.h"
#include "game/core/IEventService.h"
#include "game/core/TimeSystem.h"
#include "game/data/CollectionEventData.h"
#include "game/data/SlotSymbolData.h"
#include "game/events/EventHelper.h"
#include "game/events/EventService.h"
#include "game/hud/BoosterHelper.h"
#include "game/raids/BotHelper.h"
#include "game/slot/SlotManager.h"
#include "game/stage/DiceManager.h"
#include "game/tutorial/OnboardingSequence.h"
#include "tests/game/cheats/CheatTestSupport.h"
#include "tests/game/events/EventsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using cheat_test::CheatPopupTest;

TEST_F(CheatPopupTest, TheStarCountMovesBySignedInputsAndStaysWithinZeroAndTheMaximum) {
  XXX_CheatPopup& panel = Open();
  // Taking 5 from the starting count stops at 0, while the log and the toast still report the
  // requested -5 beside the value that was really stored.
  SetInput(panel.starCountInput, "5");
  Press(panel.subStarButton);
  EXPECT_EQ(record->StarCount, 0);
  EXPECT_TRUE(logs.Contains("[Cheat] StarCount modified by -5. New value: 0"));
  EXPECT_EQ(Toast(panel), "별 개수 -5\n현재: 0");
  EXPECT_EQ(panel.starCountText.TryGet()->GetText(), "현재 별 개수:\n0");

  record->StarCount = 10;
  // Blanks around the number are accepted, and the sign is part of the input: 10 + (-5) = 5.
  SetInput(panel.starCountInput, " -5 ");
  Press(panel.addStarButton);  // "+" with -5 lowers the count, the toast keeps the button's sign
  EXPECT_EQ(record->StarCount, 5);
  EXPECT_EQ(Toast(panel), "별 개수 +5\n현재: 5");

  SetInput(panel.starCountInput, "2147483647");
  // 5 + 2147483647 does not fit in 32 bits, so the sum has to be limited before it is stored.
  Press(panel.addStarButton);
  EXPECT_EQ(record->StarCount, 2147483647);  // kept at the 32-bit maximum, no overflow
  // Text that is no number and 2147483648, one above the maximum, are refused alike, and the count
  // stays as it was.
  for (const char* bad : {"", "abc", "2147483648"}) {
    SetInput(panel.starCountInput, bad);
    Press(panel.subStarButton);
    EXPECT_EQ(Toast(panel), "잘못된 수량 입력입니다!") << bad;
    EXPECT_EQ(record->StarCount, 2147483647) << bad;
  }
  // "-" of the smallest 32-bit number would leave 32 bits: a failed input.
  SetInput(panel.starCountInput, "-2147483648");
  Press(panel.subStarButton);
  EXPECT_EQ(Toast(panel), "잘못된 수량 입력입니다!");
  // The same input is valid for "+": 2147483647 - 2147483648 = -1, which is then raised to 0.
  Press(panel.addStarButton);
  EXPECT_EQ(record->StarCount, 0);
}

TEST_F(CheatPopupTest, TheItemListHoldsTheGrantableTypesAndARefusedAddIsNotListed) {
  XXX_CheatPopup& panel = Open();
  std::vector<std::string> names;
  for (const auto& option : panel.itemTypeDropdown.TryGet()->Options()) names.push_back(option.text);
  // The whole vector is compared, so the order of the entries is checked as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"Coin_A",
                                             "Coin_A_Multyply",
                                             "Dice",
                                             "Shield",
                                             "CardPack_A",
                                             "CardPack_B",
                                             "CardPack_C",
                                             "CardPack_D",
                                             "Booster",
                                             "Crystal",
                                             "Event_MiniGame",
                                             "Event_EggDrop",
                                             "Event_TreasureHunter",
                                             "Event_Harvest",
                                             "Event_TurkeyMayhem",
                                             "Event_ShineMine",
                                             "Event_Rank",
                                             "Event_PrestigeClub_1",
                                             "Event_PrestigeClub_2",
                                             "Event_PrestigeClub_3",
                                             "Event_PrestigeClub_4",
                                             "Event_PrestigeClub_5",
                                             "Event_PrestigeClub_Medal"}));
  // The panel's own type list has as many entries as the dropdown, 23; a chosen position has to
  // mean the same item in both.
  EXPECT_EQ(panel.itemTypeList.size(), 23u);

  // A Booster needs a boost type; the service refuses it and the panel says so.
  ChooseItem(panel, "Booster");
  // The amount is valid, so the refusal below can only come from the item type.
  SetInput(panel.itemAmountInput, "10");
  Press(panel.addItemButton);
  EXPECT_EQ(Toast(panel), "오류: Booster item requires custom_data to specify boost type");
  EXPECT_TRUE(panel.addedRewards.empty());
  // So is an event item while no event runs.
  ChooseItem(panel, "Event_Harvest");
  Press(panel.addItemButton);
  // rfind with position 0 tests for a prefix. Only the "오류: " (error) mark is checked here, which
  // leaves the service free to word the reason.
  EXPECT_EQ(Toast(panel).rfind("오류: ", 0), 0u);
  EXPECT_TRUE(panel.addedRewards.empty());

  // The refused event item is still chosen, yet the toast speaks of the amount: the input is
  // parsed before the service is asked.
  SetInput(panel.itemAmountInput, "x");
  Press(panel.addItemButton);
  EXPECT_EQ(Toast(panel), "잘못된 수량입니다!");
  EXPECT_TRUE(logs.Contains("[Cheat] Invalid amount input"));
  ChooseItem(panel, "Crystal");
  SetInput(panel.itemAmountInput, "-4");  // passed on as entered
  Press(panel.addItemButton);
  // Unlike the star count, an item balance is not held at zero, so adding -4 to nothing leaves -4.
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Crystal), LargeNumber(-4));
  EXPECT_TRUE(logs.Contains("[Cheat] Added -4 of Crystal"));
  // Of the attempts above only the Crystal went through, so the list of added rewards holds a
  // single entry.
  ASSERT_EQ(panel.addedRewards.size(), 1u);
}

TEST_F(CheatPopupTest, OutsideTheStageSceneTheDiceSlotAndStageCommandsOnlyToast) {
  // Only the columns are given, with no rows, which leaves the panel without any symbol to offer.
  player_test::FillTable<GameData::SlotSymbolData>({"index:int", "symbol:int", "evnet_type:Enum<E_SlotEventType>",
                                                    "jackpot_only:bool", "is_default:bool", "event_key:string"},
                                                   {});
  XXX_CheatPopup& panel = Open();
  // A face touched twice is unchosen again, its button plain.
  Press(panel.dice1Buttons[2]);
  // The buttons count from 0 and the faces from 1, so button 2 chooses face 3. A value of 0 means
  // that no face is chosen.
  EXPECT_EQ(panel.selectedDice1, 3);
  EXPECT_EQ(panel.dice1Buttons[2].TryGet()->GetGameObject().GetComponent<eng::Image>()->GetColor(),
            XXX_CheatPopup::DICE_CHOSEN);
  Press(panel.dice1Buttons[2]);
  EXPECT_EQ(panel.selectedDice1, 0);
  for (const auto& b : panel.dice1Buttons)
    EXPECT_EQ(b.TryGet()->GetGameObject().GetComponent<eng::Image>()->GetColor(), XXX_CheatPopup::DICE_PLAIN);

  // No face is chosen at this point, and still the toast names the missing manager. The dice, slot
  // and stage commands each report their own.
  Press(panel.applyDiceButton);
  EXPECT_EQ(Toast(panel), "주사위 매니저를 찾을 수 없습니다!");
  Press(panel.resetDiceButton);
  EXPECT_EQ(Toast(panel), "주사위 매니저를 찾을 수 없습니다!");
  Press(panel.applySlotButton);
  EXPECT_EQ(Toast(panel), "슬롯 매니저를 찾을 수 없습니다!");
  Press(panel.clearStageButton);
  EXPECT_EQ(Toast(panel), "스테이지 매니저를 찾을 수 없습니다!");
  EXPECT_NE(eng::GameObject::FindObjectOfType<XXX_CheatPopup>(), nullptr);  // still open
  // An empty symbol table gives the single entry "랜덤".
  for (const auto* d : {&panel.slot1Dropdown, &panel.slot2Dropdown, &panel.slot3Dropdown}) {
    // An ASSERT, because the next line reads the first entry and must not run on an empty list.
    ASSERT_EQ(d->TryGet()->Options().size(), 1u);
    EXPECT_EQ(d->TryGet()->Options()[0].text, "랜덤");
  }
  // Position 1 lies past the only entry and gives -1, the same value as the random entry.
  EXPECT_EQ(panel.GetSymbolValueFromIndex(1), -1);
}

TEST_F(CheatPopupTest, SlotEntriesFollowTheSymbolsWithEventRowsByKey) {
  // The rows are out of symbol order on purpose (4, 1, 7, 4), and symbol 4 appears twice, to show
  // how entries are sorted and how ties are settled.
  player_test::FillTable<GameData::SlotSymbolData>({"index:int", "symbol:int", "evnet_type:Enum<E_SlotEventType>",
                                                    "jackpot_only:bool", "is_default:bool", "event_key:string"},
                                                   {{"1", "4", "Dice", "false", "true", ""},
                                                    {"2", "1", "Attack", "false", "true", ""},
                                                    {"3", "7", "Event", "false", "false", "Event_Harvest"},
                                                    {"4", "4", "Coin_3", "false", "true", ""}});
  XXX_CheatPopup& panel = Open();
  std::vector<std::string> names;
  for (const auto& option : panel.slot2Dropdown.TryGet()->Options()) names.push_back(option.text);
  // After "랜덤" (random) come the symbols in rising order: 1, 4, 4, 7. Dice stays ahead of Coin_3
  // because its row comes first in the table. An event row shows its key instead of its type.
  EXPECT_EQ(names, (std::vector<std::string>{"랜덤", "Attack", "Dice", "Coin_3", "Event_Harvest"}));
  EXPECT_EQ(panel.GetSymbolValueFromIndex(0), -1);
  // Position 3 is Coin_3, whose symbol is 4. Position 0, the random entry, and position 9, beyond
  // the list, both give -1.
  EXPECT_EQ(panel.GetSymbolValueFromIndex(3), 4);
  EXPECT_EQ(panel.GetSymbolValueFromIndex(9), -1);
  EXPECT_EQ(panel.FindSymbolIndex(4), 2);  // the first row with the symbol
  // No row has symbol 5, so the search answers -1 instead of a nearby position.
  EXPECT_EQ(panel.FindSymbolIndex(5), -1);
}

TEST_F(CheatPopupTest, BoostersStartForAPositiveDurationAndStopOnlyWhenRunning) {
  XXX_CheatPopup& panel = Open();
  std::vector<std::string> names;
  for (const auto& option : panel.boosterTypeDropdown.TryGet()->Options()) names.push_back(option.text);
  EXPECT_EQ(names, (std::vector<std::string>{"Boost_DiceMatch", "Boost_JackpotHeist", "Boost_LuckyRoll", "Boost_CoinUp",
                                             "Boost_GoldRush"}));
  EXPECT_EQ(panel.boosterStatusText.TryGet()->GetText(), "<color=#AAAAAA>Not Active</color>");
  // 0 is a number but not a positive duration, so it gets another toast than the input after it,
  // which cannot be read as a number. Neither starts the booster.
  SetInput(panel.boosterDurationInput, "0");
  Press(panel.activateBoosterButton);
  EXPECT_EQ(Toast(panel), "지속 시간은 0보다 커야 합니다!");
  SetInput(panel.boosterDurationInput, "");
  Press(panel.activateBoosterButton);
  EXPECT_EQ(Toast(panel), "잘못된 지속 시간입니다!");
  EXPECT_FALSE(BoosterHelper::IsBoosterActive(E_BoostType::Boost_DiceMatch));
  Press(panel.deactivateBoosterButton);
  EXPECT_EQ(Toast(panel), "부스터가 활성화되어 있지 않습니다!");

  // Positions count from 0, so 2 selects Boost_LuckyRoll, the third name in the list above.
  panel.boosterTypeDropdown.TryGet()->SetValue(2);
  SetInput(panel.boosterDurationInput, "30");
  Press(panel.activateBoosterButton);
  EXPECT_TRUE(BoosterHelper::IsBoosterActive(E_BoostType::Boost_LuckyRoll));
  EXPECT_EQ(Toast(panel), "부스터 활성화:\nBoost_LuckyRoll (30분)");
  EXPECT_TRUE(logs.Contains("[Cheat] Booster activated: Boost_LuckyRoll for 30 minutes"));
  // The status line is rewritten by the activation itself; the panel does not have to be opened
  // again.
  EXPECT_EQ(panel.boosterStatusText.TryGet()->GetText(), "<color=#4ECDC4>Active</color> - 30 min left");
  Press(panel.deactivateBoosterButton);
  EXPECT_FALSE(BoosterHelper::IsBoosterActive(E_BoostType::Boost_LuckyRoll));
  EXPECT_EQ(Toast(panel), "부스터 비활성화:\nBoost_LuckyRoll");
}

// Puts an EventService behind IEventService, so that EventHelper and the panel's event buttons
// change the event records of the test's player.
class CheatEventsTest : public CheatPopupTest {
 protected:
  void SetUp() override {
    CheatPopupTest::SetUp();
    IEventService::Use(std::make_shared<EventService>());
  }
  void TearDown() override { IEventService::Use(nullptr); }
};

TEST_F(CheatEventsTest, AnEventTableWithoutKeysOffersNoEvent) {
  events_test::FillEvents({{"", 1, "Event_Harvest", 3, 1}});
  XXX_CheatPopup& panel = Open();
  // The placeholder takes up an entry of the dropdown, so pressing the button with it selected
  // must be refused and not treated as an event key.
  ASSERT_EQ(panel.eventKeyDropdown.TryGet()->Options().size(), 1u);
  EXPECT_EQ(panel.eventKeyDropdown.TryGet()->Options()[0].text, "사용 가능한 이벤트 없음");
  EXPECT_EQ(panel.eventStatusText.TryGet()->GetText(), "<color=#FF6B6B>No events available</color>");
  Press(panel.activateEventButton);
  EXPECT_EQ(Toast(panel), "사용 가능한 이벤트가 없습니다!");
}

TEST_F(CheatEventsTest, ActivatingTheRunningEventCompletesItAndStartsTheNextVersion) {
  // The second number of a row appears as "Order" in the panel. The trailing false disables the
  // Event_Rank row, which the end of the test relies on.
  events_test::FillEvents({{"Event_Harvest", 1, "Event_Harvest", 3, 1}, {"Event_Rank", 2, "Event_Rank", 3, 1, false}});
  ASSERT_TRUE(EventHelper::StartEvent("Event_Harvest"));
  XXX_CheatPopup& panel = Open();
  EXPECT_EQ(panel.eventKeyDropdown.TryGet()->Options()[0].text,
            "<color=#4DFFFF>Event_Harvest</color>  <color=#AAAAAA>(Event_Harvest, Order: 1)</color>");
  EXPECT_EQ(panel.eventStatusText.TryGet()->GetText(), "Status: <color=#4ECDC4>Active</color>");
  Press(panel.activateEventButton);
  EXPECT_TRUE(logs.Contains("[Cheat] Completing existing event: Event_Harvest"));
  const EventRecord& old = record->EventRecordMap.at("Event_Harvest_v1");
  const eng::DateTime now = TimeSystem::GetCurTime();
  // Completing the event moves its end back 48 hours and the end of its grace period back 24
  // hours. With both in the past, version 1 is over and version 2 can start at once.
  EXPECT_NEAR((now - old.EndDate).TotalHours(), 48.0, 0.01);
  EXPECT_NEAR((now - old.GracePeriodEnd).TotalHours(), 24.0, 0.01);
  EXPECT_EQ(record->EventRecordMap.count("Event_Harvest_v2"), 1u);
  EXPECT_EQ(record->EventVersionMap.at("Event_Harvest"), 2);
  EXPECT_EQ(Toast(panel), "이벤트 활성화:\nEvent_Harvest");

  // A disabled row is refused before anything changes.
  panel.eventKeyDropdown.TryGet()->SetValue(1);
  EXPECT_EQ(panel.eventStatusText.TryGet()->GetText(), "Status: <color=#FF6B6B>NotStarted</color>");
  Press(panel.activateEventButton);
  EXPECT_EQ(Toast(panel), "오류: event Event_Rank is disabled");
  // The refusal comes before a version is counted, so the map has no entry for the event at all,
  // not even a zero.
  EXPECT_EQ(record->EventVersionMap.count("Event_Rank"), 0u);
}

TEST_F(CheatEventsTest, TheCollectionButtonsFillAndEmptyTheRunningSeason) {
  {
    XXX_CheatPopup& panel = Open();
    EXPECT_EQ(panel.collectionStatusText.TryGet()->GetText(), "<color=#FF6B6B>No collection event active</color>");
    // The first panel is closed and given a frame to go away, so that the second Open below works
    // with a new panel that sees the started event.
    panel.ClosePopup();
    Frames(1);
  }
  events_test::FillEvents({{"Event_Collection", 2, "Event_Collection", 30, 1}});
  // Three rows belong to season 2 and the fourth to season 3. The total must therefore read 3 and
  // not 4, both in the status line and in the toast after adding.
  player_test::FillTable<GameData::CollectionEventData>(
      {"index:int", "season:int", "group:int", "rarity:int"},
      {{"1", "2", "1", "1"}, {"2", "2", "1", "2"}, {"3", "2", "2", "1"}, {"4", "3", "1", "1"}});
  ASSERT_TRUE(EventHelper::StartEvent("Event_Collection"));
  XXX_CheatPopup& panel = Open();
  EXPECT_EQ(panel.collectionStatusText.TryGet()->GetText(),
            "Season 2: <color=#4ECDC4>0/3</color> cards | <color=#FFE66D>0</color> duplicates");
  // One copy of every season card is added to an empty collection, so the count goes from 0/3 to
  // 3/3 and the duplicates stay at 0.
  Press(panel.addAllCardsButton);
  EXPECT_EQ(Toast(panel), "모든 카드 3개 추가됨!");
  EXPECT_TRUE(logs.Contains("[Cheat] Added all 3 cards to collection"));
  EXPECT_EQ(panel.collectionStatusText.TryGet()->GetText(),
            "Season 2: <color=#4ECDC4>3/3</color> cards | <color=#FFE66D>0</color> duplicates");
  Press(panel.clearAllCardsButton);
  EXPECT_EQ(Toast(panel), "모든 카드 삭제됨!");
  EXPECT_TRUE(logs.Contains("[Cheat] Cleared all cards from collection"));
  EXPECT_EQ(panel.collectionStatusText.TryGet()->GetText(),
            "Season 2: <color=#4ECDC4>0/3</color> cards | <color=#FFE66D>0</color> duplicates");
}

TEST_F(CheatPopupTest, AnUnlockAllReloadIsCancelledByALaterToastButItsDataStays) {
  XXX_CheatPopup& panel = Open();
  Press(panel.unlockAllContentButton);
  // The unlocked data is written as soon as the button is pressed; only the reload waits as a
  // timed step. Cancelling that step therefore loses the reload and nothing else.
  EXPECT_EQ(record->StarCount, 100);
  EXPECT_TRUE(panel.IsRunning(XXX_CheatPopup::TimedStep::UnlockReload));
  panel.ShowToast("other");
  EXPECT_FALSE(panel.IsRunning(XXX_CheatPopup::TimedStep::UnlockReload));
  Advance(1.0);
  EXPECT_NE(eng::GameObject::FindObjectOfType<XXX_CheatPopup>(), nullptr);  // not closed
  EXPECT_EQ(record->StarCount, 100);
  EXPECT_EQ(record->TutorialProgress.OnboardingStepIndex, -1);
}

TEST_F(CheatPopupTest, ADataResetRestartsWithANewPlayerWhateverIsToastedMeanwhile) {
  // The restart loads a scene again by name, so the test registers an empty one and makes it the
  // active scene first.
  Engine().RegisterScene("CheatScene", [](eng::Scene&) {});
  Engine().LoadScene("CheatScene");
  Frames(1);
  record->StarCount = 42;
  UDS().AddItem(E_ItemType::Crystal, 7);
  // The old values are saved as well, so a restart that merely read the save again would bring
  // back 42 stars and 7 Crystal and fail the checks at the end.
  UDS().Save(true);
  // Process state filled from the old record.
  auto& dice = Engine().Service<DiceManager::FixedDice>();
  dice.fixedDice1Value = 3;
  dice.fixedDice2Value = 5;
  Engine().Service<SlotManager::FixedSlotValues>().fixedSlot1Value = 4;
  OnboardingSequence::GetState().currentStepIndex = 7;
  Engine().Service<BotHelper::State>().botIdCache = {"old-bot"};
  Engine().Service<BotHelper::State>().isInitialized = true;
  XXX_CheatPopup& panel = Open();
  Press(panel.resetDataButton);
  // Read through the reference taken before the reset: the service object stays the same and its
  // values are cleared in place. Dice go back to 0, but slots to -1, since those are their values
  // for no fixed result.
  EXPECT_EQ(dice.fixedDice1Value, 0);
  EXPECT_EQ(dice.fixedDice2Value, 0);
  EXPECT_EQ(Engine().Service<SlotManager::FixedSlotValues>().fixedSlot1Value, -1);
  EXPECT_EQ(OnboardingSequence::GetState().currentStepIndex, 0);
  // The cached bot ids and the initialised flag are cleared together; with the flag left on, the
  // empty cache would still count as filled.
  EXPECT_TRUE(Engine().Service<BotHelper::State>().botIdCache.empty());
  EXPECT_FALSE(Engine().Service<BotHelper::State>().isInitialized);
  EXPECT_EQ(Toast(panel), "모든 데이터 리셋됨!\n게임이 재시작됩니다.");
  EXPECT_TRUE(logs.Contains("[Cheat] All user data reset!"));
  panel.ShowToast("other");  // does not stop the restart
  Advance(1.2);
  EXPECT_EQ(eng::GameObject::FindObjectOfType<XXX_CheatPopup>(), nullptr);  // went with the scene
  EXPECT_EQ(Engine().ActiveScene().Name(), "CheatScene");
  EXPECT_TRUE(UDS().IsNewUser());
  // The check is only that the old 42 is gone, so it does not depend on how many stars a new
  // player starts with.
  EXPECT_NE(UDS().GetUD().StarCount, 42);
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Crystal), LargeNumber(0));
}

}  // namespace
