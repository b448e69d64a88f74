/*
 * Runs the rank event from its stage button to its popups, its reward overlay and the prestige
 * room, on a set clock and a seeded random generator. SetUp starts the event but no cycle: a test
 * gets one through CheckAndInitialize, the button or the rank popup. Cycle state is kept in the
 * event's record, which the tests read through Event_RankUtils. Most of the work is asynchronous,
 * so the tests move the clock or grant an item and then poll with RunUntil. Logs serve as evidence
 * where the screen alone can't show that something happened just once.
 */
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boot/GameLinks.h"
#include "game/events/EventPrefabs.h"
#include "game/events/Event_RankItem.h"
#include "game/events/Event_RankPopup.h"
#include "game/events/Event_RankRewardProgressHud.h"
#include "game/events/Event_RankUtils.h"
#include "game/events/UI_PrestigeRoom.h"
#include "game/hud/Event_RankHud.h"
#include "game/ui/AlertPopup.h"
#include "tests/game/events/EventsTestSupport.h"
#include "tests/game/hud/HudTestSupport.h"

#include <string>

namespace {

using Utils = Event_RankUtils;

class RankHudTest : public hud_test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    IEventService::Use(std::make_shared<EventService>());
    eng::Random::InitState(99);
    events_test::FillEvents({{"Event_PrestigeClub", 1, "Event_Rank", 14, 2}});
    SetClock(eng::DateTime(2025, 3, 10, 8, 0, 0));
    ASSERT_TRUE(EventHelper::StartEvent("Event_PrestigeClub"));
    // Sixty bots, bot_100 to bot_159, form the pool from which the rank race can draw its entries.
    for (int i = 0; i < 60; ++i) {
      const std::string id = "bot_" + std::to_string(100 + i);
      record->BotDatabase[id] = BotUserData(id, "Bot" + std::to_string(i), 1 + i % 20, i < 10);
    }
    record->userName = "Ada";
    // One star short of the Enter_Lv of 10 configured below. Tests that need the room button raise
    // it to 10 before the popup opens.
    record->StarCount = 9;
    player_test::FillConfig({{"Event_PrestigeClub_RankRewards_1", "5000"},
                             {"Event_PrestigeClub_RankRewards_2", "5100"},
                             {"Event_PrestigeClub_RankRewards_3", "5200"},
                             {"Event_PrestigeClub_RankRewards_4", "5300"},
                             {"Event_PrestigeClub_Enter_Lv", "10"},
                             {"Event_PrestigeClub_Enter_Tier_Cost", "[5,10]"}});
    // Each RankRewards value is a base to which an offset is added for the row id, so base 5000
    // owns rows 5001 to 5019. A rank thus finds one row in each of the four groups: three give 2
    // dice each and the 5200 group gives 2 medals. The claim test's totals of 6 dice and 2 medals
    // come from this.
    std::vector<std::vector<std::string>> rows;
    for (int base : {5000, 5100, 5200, 5300})
      for (int offset = 1; offset <= 19; ++offset)
        rows.push_back({std::to_string(base + offset), base == 5200 ? "Event_PrestigeClub_Medal" : "Dice", "2", ""});
    player_test::FillRewards(rows);
    EventPrefabs::RegisterAll(Engine().Service<eng::Assets>());  // before the layer's stand-ins
    InitPopups();
  }
  // The service is set globally, so it is cleared here, or the next test would start with this
  // one's.
  void TearDown() override {
    IEventService::Use(nullptr);
    HudTest::TearDown();
  }

  // Dereferences without a check, which holds because SetUp has asserted that the event started.
  EventRecord& Rank() { return *EventHelper::GetEventRecord("Event_PrestigeClub"); }

  // The returned component finishes setting itself up over later frames, so callers wait for
  // IsInitialized before they read its labels.
  Event_RankHud& BuildButton() {
    eng::GameObject& button = eng::RectTransform::Create("Rank_Event_PrestigeClub").GetGameObject();
    button.AddComponent<eng::Image>();
    button.AddComponent<eng::Button>();
    return Event_RankHud::Attach(button);
  }

  std::string RankTextOf(Event_RankHud& hud) { return hud.rankText->GetText(); }

  // A cycle with the player's score ends; the ended cycle's popup opens with its list built.
  void OpenEndedCyclePopup() {
  // The first check creates cycle 1 on 10 March, and the 30 points give the player a score in it.
  // The clock then passes the reset at 09:00 on 12 March, so the second check ends that cycle and
  // leaves its reward to claim. Without the score or the clock jump there would be no such result
  // to open.
  ASSERT_TRUE(RunUntil([] { return Utils::CheckAndInitialize().IsCompleted(); }, 5));
  UDS().AddItem(E_ItemType::Event_Rank, 30);
  SetClock(eng::DateTime(2025, 3, 12, 9, 30, 0));
  ASSERT_TRUE(RunUntil([] { return Utils::CheckAndInitialize().IsCompleted(); }, 10));
  ASSERT_TRUE(Utils::CanClaimPreviousCycleReward());
  PopupManager::Instance()->Add(Event_RankPopup::RESULT_KEY, E_PopupType::DoNotClose).Forget();
  ASSERT_TRUE(RunUntil(
      [] {
        // The popup object can exist before its list does, so the wait covers both, and the null
        // test must come before the cast.
        PopupRoot* p = OpenPopup(Event_RankPopup::RESULT_KEY);
        return p && static_cast<Event_RankPopup*>(p)->IsListBuilt();
      },
      10));
  }
};

TEST_F(RankHudTest, TheButtonShowsADashUntilTheCycleHasThePlayerThenTheRankAndCountdown) {
  // A reset date far beyond the 2025 clock makes the record look like a cycle already under way,
  // so none is created and the player gets no entry. It has to be written before the button is
  // built, because the button initializes from the record.
  Rank().Set(Utils::Key(E_RankDataKey::NextResetDate), std::string("2030-01-01T09:00:00.0000000"));
  Event_RankHud& hud = BuildButton();
  ASSERT_TRUE(RunUntil([&] { return hud.IsInitialized(); }, 5));
  EXPECT_EQ(RankTextOf(hud), "-") << "a cycle without the player's entry";
  EXPECT_NE(hud.leftTimeText->GetText(), "00:00");
}

TEST_F(RankHudTest, AtTheResetMomentTheButtonStartsOneNewCycleAndCountsItDown) {
  Event_RankHud& hud = BuildButton();
  ASSERT_TRUE(RunUntil([&] { return hud.IsInitialized(); }, 5));
  EXPECT_EQ(Utils::GetCurrentCycle(), 1);
  EXPECT_NE(RankTextOf(hud), "-");
  // This is the exact reset time of the cycle begun on 10 March. The 1.1 seconds that follow let a
  // countdown that ticks by the second notice it.
  SetClock(eng::DateTime(2025, 3, 12, 9, 0, 0));
  Advance(1.1);
  ASSERT_TRUE(RunUntil([] { return Utils::GetCurrentCycle() == 2; }, 10));
  // Three more seconds would give a countdown still at zero several chances to start cycle 3.
  Advance(3.0);
  EXPECT_EQ(Utils::GetCurrentCycle(), 2) << "one new cycle, however many seconds at zero";
  EXPECT_NE(hud.leftTimeText->GetText(), "00:00");
}

TEST_F(RankHudTest, ThePopupBringsTheRaceUpToDateAndListsEveryEntry) {
  ASSERT_TRUE(RunUntil([] { return Utils::CheckAndInitialize().IsCompleted(); }, 5));
  // Taken before the clock moves, so the difference counts just the bots that joined in the three
  // minutes and were brought in by opening the popup.
  const int before = Rank().Get<int>(Utils::Key(E_RankDataKey::TotalBotCount), 0);
  SetClock(eng::DateTime(2025, 3, 10, 8, 3, 0));
  PopupManager::Instance()->Add(Event_RankPopup::KEY, E_PopupType::Default).Forget();
  ASSERT_TRUE(RunUntil(
      [] {
        PopupRoot* p = OpenPopup(Event_RankPopup::KEY);
        return p && static_cast<Event_RankPopup*>(p)->IsListBuilt();
      },
      10));
  auto* popup = static_cast<Event_RankPopup*>(OpenPopup(Event_RankPopup::KEY));
  const int after = Rank().Get<int>(Utils::Key(E_RankDataKey::TotalBotCount), 0);
  EXPECT_GT(after, before) << "the owed group joined";
  EXPECT_LE(after - before, 10) << "one group only";
  // One row for each bot, plus one for the player.
  EXPECT_EQ(static_cast<int>(popup->rankItems.size()), after + 1);
  eng::Transform* first = popup->rankItemParent->Find("RankRow_1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Find("RankText")->GetGameObject().GetComponent<eng::Text>()->GetText(), "1");
  EXPECT_TRUE(first->Find("RankBg_1")->GetGameObject().ActiveSelf());
  EXPECT_FALSE(first->Find("DefaultBg")->GetGameObject().ActiveSelf());
  EXPECT_EQ(popup->myRankItem->nameText->GetText(), "Ada");
  // A star count one below the entry level shows the bubble instead of the room button.
  EXPECT_FALSE(popup->roomEnterBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popup->rankEnterInfo->ActiveSelf());
}

TEST_F(RankHudTest, ARankTwoRowWithTwoMedalBackgroundsShowsThePlainOne) {
  ASSERT_TRUE(RunUntil([] { return Utils::CheckAndInitialize().IsCompleted(); }, 5));
  Event_RankItem& row = Event_RankItem::Build(eng::RectTransform::Create("List"), "Row");
  // Two medal backgrounds remain after this. The second place still gets the plain background, so
  // having as many backgrounds as the rank number is not enough.
  row.rankBgList.pop_back();
  std::vector<RankUser> list = Utils::GetRankList(false);
  ASSERT_GE(list.size(), 2u);
  row.SetRankUser(list[1], false);
  EXPECT_TRUE(row.defaultRankBg->ActiveSelf());
  // A default RankUser is not in the ranking, so the row has no place to show and writes a dash.
  RankUser stranger;
  stranger.Nickname = "Stranger";
  row.SetRankUser(stranger, false);
  EXPECT_EQ(row.rankText->GetText(), "-");
}

TEST_F(RankHudTest, TheOverlayShowsOnceForTwoQuickGrantsAndOnlyAfterThePopupsClose) {
  ASSERT_TRUE(RunUntil([] { return Utils::CheckAndInitialize().IsCompleted(); }, 5));
  Event_RankRewardProgressHud& overlay = Event_RankRewardProgressHud::Build(eng::RectTransform::Create("Stage"));
  ASSERT_TRUE(RunUntil([&] { return overlay.IsInitialized(); }, 2));
  // Subscribing delivers the current count at once. That first value must not open the overlay;
  // the log line proves it arrived and was skipped.
  Advance(0.3);
  EXPECT_FALSE(overlay.GetGameObject().ActiveSelf());
  EXPECT_TRUE(logs.Contains("[Event_RankRewardProgressHud] Initial subscription, skipping UI activation"));

  PopupManager::Instance()->Add("PopupOption", E_PopupType::Default).Forget();
  Advance(0.5);
  // The two grants are 0.05 s apart, inside the quiet period that each grant restarts. Only the
  // final total, 3 + 4 = 7, is passed on, and the 3 never shows up in the log.
  UDS().AddItem(E_ItemType::Event_Rank, 3);
  Advance(0.05);
  UDS().AddItem(E_ItemType::Event_Rank, 4);
  Advance(0.5);
  EXPECT_EQ(logs.Count("[Event_RankRewardProgressHud] Item count: 7 (previous: 0)"), 1);
  EXPECT_EQ(logs.Count("Item count: 3"), 0) << "the burst passes once, with its last value";
  EXPECT_FALSE(overlay.GetGameObject().ActiveSelf()) << "a popup is open";
  Close(*OpenPopup("PopupOption"));
  Advance(0.1);
  EXPECT_TRUE(overlay.GetGameObject().ActiveSelf());
  EXPECT_EQ(logs.Count("[Event_RankRewardProgressHud] Popups closed, showing UI"), 1);
  EXPECT_TRUE(logs.Contains("[Event_RankRewardProgressHud] Waiting 0.5s before animation..."));
  // A grant whose quiet period ends after the overlay has gone reaches nothing of it.
  UDS().AddItem(E_ItemType::Event_Rank, 2);
  // Destroyed in the same step as the grant, while its quiet period is still running. Had the
  // value still been delivered, the log would show 7 + 2 = 9.
  eng::Destroy(&overlay.GetGameObject());
  Advance(0.5);
  EXPECT_EQ(logs.Count("Item count: 9"), 0);
  // Nothing touched the destroyed overlay (the fixture has no rank data, whose absence other
  // listeners report as errors of their own).
  for (const std::string& error : logs.Texts(eng::LogLevel::Error)) {
    EXPECT_EQ(error.find("Event_RankRewardProgressHud"), std::string::npos) << error;
    EXPECT_EQ(error.find("reference"), std::string::npos) << error;
  }
}

TEST_F(RankHudTest, TheEndedCyclePopupClaimsOnceForTwoTaps) {
  OpenEndedCyclePopup();
  // A fatal assertion in the helper ends only the helper, not the test. Without this return the
  // test would go on and use a popup that may be null.
  if (HasFatalFailure()) return;
  auto* popup = static_cast<Event_RankPopup*>(OpenPopup(Event_RankPopup::RESULT_KEY));
  EXPECT_EQ(popup->GetTransform().Find("Panel/CloseButton"), nullptr);
  eng::Button* claim = popup->GetTransform().Find("Panel/ClaimButton")->GetGameObject().GetComponent<eng::Button>();
  const LargeNumber dice = UDS().GetItemCount(E_ItemType::Dice);
  // Both taps land with no time between them, so the first must block the second at once and not
  // when the popup has closed.
  claim->onClick.Invoke();
  claim->onClick.Invoke();
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), dice + LargeNumber(6)) << "three dice rows of 2, once";
  EXPECT_EQ(Utils::GetMedalCount(), 2);
  EXPECT_FALSE(Utils::CanClaimPreviousCycleReward());
}

TEST_F(RankHudTest, AFailedClaimSaysSoClosesTheEndedCyclePopupAndStaysClaimable) {
  OpenEndedCyclePopup();
  if (HasFatalFailure()) return;
  // The reward rows of the player's rank are gone (a table that lacks them).
  player_test::FillRewards({{"5000", "Dice", "2", ""}});
  auto* popup = static_cast<Event_RankPopup*>(OpenPopup(Event_RankPopup::RESULT_KEY));
  const LargeNumber dice = UDS().GetItemCount(E_ItemType::Dice);
  popup->GetTransform().Find("Panel/ClaimButton")->GetGameObject().GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_TRUE(logs.HasError("[Event_RankPopup] Claim failed: "));
  ASSERT_TRUE(RunUntil([] { return OpenPopup(Event_RankPopup::RESULT_KEY) == nullptr; }, 5)) << "the popup closes";
  ASSERT_TRUE(RunUntil([] { return OpenPopup(AlertPopup::ALERT_KEY) != nullptr; }, 5)) << "the failure is shown";
  // An unchanged dice count shows that the failed claim paid out nothing, not even part of the
  // reward.
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), dice);
  EXPECT_TRUE(Utils::CanClaimPreviousCycleReward()) << "the result is still claimable";
}

}  // namespace

namespace {

TEST_F(RankHudTest, MedalsRaiseTheGradeAndTheRoomFollowsOnceThePopupsHaveClosed) {
  Engine().RegisterScene(UI_PrestigeRoom::SCENE_NAME, &UI_PrestigeRoom::BuildScene);
  // Without this link the medals would be added but the grade would stay at 0.
  GameLinks::ConnectEvents();  // medals reach the grade check
  PopupManager::Instance()->Add("PopupOption", E_PopupType::Default).Forget();
  Advance(0.5);
  // The costs 5 and 10 add up to 15, which 20 medals cover, so one grant lifts the grade from 0 to
  // 2 and logs a single upgrade.
  ASSERT_TRUE(EventHelper::AddEventItem("Event_PrestigeClub", E_ItemType::Event_PrestigeClub_Medal, LargeNumber(20)));
  EXPECT_EQ(Utils::GetMyVipGrade(), 2) << "costs 5 and 10: two grades in one check";
  EXPECT_EQ(logs.Count("[Event_RankUtils] VipGrade upgraded: 0 -> 2 (Medals: 20)"), 1);
  // The upgrade is already recorded here, but the move to the room has to wait. A second with the
  // popup open shows that it does.
  Advance(1.0);
  EXPECT_NE(Engine().ActiveScene().Name(), UI_PrestigeRoom::SCENE_NAME) << "a popup is still open";
  Close(*OpenPopup("PopupOption"));
  ASSERT_TRUE(RunUntil([] { return eng::GameObject::FindObjectOfType<UI_PrestigeRoom>() != nullptr; }, 10));
  UI_PrestigeRoom* room = eng::GameObject::FindObjectOfType<UI_PrestigeRoom>();
  // While the grade-up plays, upgradeOldGrade holds the grade it started from and the room shows
  // that grade's background. It returns to -1 when the animation's event fires, and by then the
  // background must be that of grade 2.
  ASSERT_TRUE(RunUntil([&] { return room->upgradeOldGrade == 0; }, 5)) << "the grade-up starts from the old grade";
  EXPECT_EQ(room->bgImage->GetSprite()->name, "bg_prestige_room_0");
  ASSERT_TRUE(RunUntil([&] { return room->upgradeOldGrade == -1; }, 5)) << "the GradeUp state's event";
  EXPECT_EQ(room->bgImage->GetSprite()->name, "bg_prestige_room_2");
}

}  // namespace

namespace {

TEST_F(RankHudTest, TheRoomButtonClosesTheRankPopupAndOpensTheRoomAlone) {
  Engine().RegisterScene(UI_PrestigeRoom::SCENE_NAME, &UI_PrestigeRoom::BuildScene);
  // Set before the popup opens, so that the popup finds the entry level of 10 reached and offers
  // the room button.
  record->StarCount = 10;
  PopupManager::Instance()->Add(Event_RankPopup::KEY, E_PopupType::Default).Forget();
  ASSERT_TRUE(RunUntil([] { return OpenPopup(Event_RankPopup::KEY) != nullptr; }, 5));
  Advance(0.5);
  eng::Transform* room = OpenPopup(Event_RankPopup::KEY)->GetTransform().Find("Panel/RoomButton");
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->GetGameObject().ActiveInHierarchy()) << "ten stars open the room";
  room->GetGameObject().GetComponent<eng::Button>()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([] { return eng::GameObject::FindObjectOfType<UI_PrestigeRoom>() != nullptr; }, 10));
  EXPECT_EQ(OpenPopup(Event_RankPopup::KEY), nullptr) << "nothing of the rank popup is left under the room";
  EXPECT_TRUE(PopupManager::Instance()->IsEmpty());
}

TEST_F(RankHudTest, TheEndedCyclePopupClosesForTheRoomAndStaysClaimable) {
  record->StarCount = 10;
  OpenEndedCyclePopup();
  if (HasFatalFailure()) return;
  // The room button loads this scene by name, so it must be registered before the tap.
  Engine().RegisterScene(UI_PrestigeRoom::SCENE_NAME, &UI_PrestigeRoom::BuildScene);
  PopupRoot* popup = OpenPopup(Event_RankPopup::RESULT_KEY);
  eng::Transform* room = popup->GetTransform().Find("Panel/RoomButton");
  ASSERT_NE(room, nullptr);
  room->GetGameObject().GetComponent<eng::Button>()->onClick.Invoke();
  // Read right after the tap, with no time advanced, so the closing popup still exists and the
  // pointer is valid.
  EXPECT_TRUE(popup->IsClosing());
  EXPECT_TRUE(Utils::CanClaimPreviousCycleReward()) << "the stage opens it again when the player is back";
}

}  // namespace
