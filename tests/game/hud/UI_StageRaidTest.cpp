/*
 * Checks what the stage HUD does about raids: opening the history popup for bot attacks not yet
 * seen, paying rank race items for the player's own raids, and opening the rank race result. The
 * history part compares the number of attack records with a stored seen count, which moves up only
 * after the popup closes. The payout part goes from a stored raid outcome through a particle
 * flight to the event service, with a delay before and after the flight. Onboarding is not
 * completed by the fixture, so the tests that expect a payout do it themselves.
 */
#include "engine/core/Engine.h"
#include "game/core/BotAttackRecord.h"
#include "game/core/E_GameMode.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/EventRecord.h"
#include "game/raids/BotHelper.h"
#include "game/ui/IItemParticleSpawner.h"
#include "tests/game/hud/HudTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Flights that take two frames, or fail.
class FakeSpawner : public eng::Component, public IItemParticleSpawner {
 public:
  struct Flight {
    E_ItemType type;
    int count;
  };
  std::vector<Flight> flights;
  bool fail = false;
  eng::Task<void> SpawnItemParticle(E_ItemType itemType, int count, eng::RectTransform*) override {
    // Recorded before the possible failure, so a flight that breaks is still counted as launched.
    flights.push_back({itemType, count});
    // Thrown inside a coroutine, so the error reaches whoever awaits the flight.
    if (fail) throw std::runtime_error("flight broke");
    co_await eng::DelayFrame(2);
  }
};

class UI_StageRaidTest : public hud_test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    InitPopups();
    spawner = &eng::GameObject::Create("Spawner").AddComponent<FakeSpawner>();
    PopupManager::Instance()->SetItemParticleSpawner(spawner);
  }
  void AddRaids(int n) {
    for (int i = 0; i < n; ++i)
      record->BotAttackRecords.emplace_back("bot" + std::to_string(i), "Bot", 1, E_BotAttackType::Attack);
  }
  // An absent count is created as 0 by the lookup, which makes a fresh player read as having seen
  // no raids.
  int Seen() const { return record->CountRecordMap[E_RecordCountKeys::BotHistoryCheckedCount]; }
  // A running rank race whose current score item is Event_PrestigeClub_1.
  std::shared_ptr<player_test::FakeEventService> UseRankRace() {
    auto events = std::make_shared<player_test::FakeEventService>();
    events->SetCurrent(E_EventType::Event_Rank, "Event_PrestigeClub");
    IEventService::Use(events);
    record->EventRecordMap["Event_PrestigeClub_v1"].Set("CurrentItemIndex", 1);
    return events;
  }
  void TearDown() override {
    IEventService::Use(nullptr);
    HudTest::TearDown();
  }
  FakeSpawner* spawner = nullptr;
};

TEST_F(UI_StageRaidTest, TheHistoryOpensOnceForRaidsNotYetSeen) {
  AddRaids(5);
  // Five raids with three seen leave 5 - 3 = 2 new, the number expected in the log.
  record->CountRecordMap[E_RecordCountKeys::BotHistoryCheckedCount] = 3;
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  ASSERT_TRUE(RunUntil([] { return OpenPopup(UI_Stage::HISTORY_POPUP) != nullptr; }, 3));
  EXPECT_TRUE(logs.Contains("[UI_Stage] New bot attack records detected: 2 new records"));
  EXPECT_EQ(Seen(), 3) << "counted once the popup has closed";
  Close(*OpenPopup(UI_Stage::HISTORY_POPUP));
  // Closing sets the count to the full total of 5, so the same raids are not announced again.
  EXPECT_EQ(Seen(), 5);
  EXPECT_TRUE(logs.Contains("[UI_Stage] History popup shown, updated checked count to 5"));

  // Everything seen: nothing opens, at start or on the return from the background.
  f.hud->CheckBotHistory();
  Engine().SetPaused(true);
  Engine().SetPaused(false);
  Advance(1);
  EXPECT_EQ(OpenPopup(UI_Stage::HISTORY_POPUP), nullptr);
  EXPECT_EQ(logs.Count("[UI_Stage] New bot attack records detected"), 1);

  // A raid recorded while away shows at the return, not at the departure.
  AddRaids(1);
  // The unseen raid exists before the pause. Nothing opening in the next half second shows that
  // going to the background does not itself trigger the check.
  Engine().SetPaused(true);
  Advance(0.5);
  EXPECT_EQ(OpenPopup(UI_Stage::HISTORY_POPUP), nullptr);
  Engine().SetPaused(false);
  ASSERT_TRUE(RunUntil([] { return OpenPopup(UI_Stage::HISTORY_POPUP) != nullptr; }, 3));
  Close(*OpenPopup(UI_Stage::HISTORY_POPUP));
  EXPECT_EQ(Seen(), 6);
}

TEST_F(UI_StageRaidTest, TheResumeCheckWaitsForTheResumesOfflineRaids) {
  hud_test::BuildFakeHud();
  // Lets the check at the HUD's start pass with no raids, so that a popup later can come only from
  // the resume.
  Advance(1);
  // A resume whose raids are still being applied: the check waits for its end.
  BotHelper::State& bots = Engine().Service<BotHelper::State>();
  // Raising the counter by hand stands for a resume still under way. The raids are added after the
  // return, so a check that did not wait would count none of them.
  ++bots.resumesRunning;
  Engine().SetPaused(true);
  Engine().SetPaused(false);
  AddRaids(2);
  Advance(1);
  EXPECT_EQ(OpenPopup(UI_Stage::HISTORY_POPUP), nullptr);
  // Back at zero, the waiting check goes on and counts both raids.
  --bots.resumesRunning;
  ASSERT_TRUE(RunUntil([] { return OpenPopup(UI_Stage::HISTORY_POPUP) != nullptr; }, 3));
  EXPECT_TRUE(logs.Contains("[UI_Stage] New bot attack records detected: 2 new records"));
  Close(*OpenPopup(UI_Stage::HISTORY_POPUP));
  EXPECT_EQ(Seen(), 2);
}

TEST_F(UI_StageRaidTest, AHistoryThatFailsToOpenKeepsItsCount) {
  AddRaids(2);
  Engine().Service<eng::Assets>().FailKey(UI_Stage::HISTORY_POPUP, "broken");
  hud_test::BuildFakeHud();
  Advance(1);
  EXPECT_TRUE(logs.HasError("[UI_Stage] Error in CheckBotHistory"));
  // The count stays at 0 after the failure, so both raids remain new for a later check.
  EXPECT_EQ(Seen(), 0);
}

TEST_F(UI_StageRaidTest, ARaidPaysRankRaceItemsByItsOutcomeAfterTheirFlight) {
  struct Case {
    E_GameMode mode;
    std::optional<bool> attackSuccess;
    std::optional<int> stealPicks;
    int multiplier;
    int items;
  };
  // A failed attack pays half of a won one, 10 against 20 at multiplier 2. A steal with three
  // picks pays 20 at multiplier 1 and one with none still pays 5.
  const Case cases[] = {
      {E_GameMode::AttackPlayer, true, std::nullopt, 2, 20},
      {E_GameMode::AttackPlayer, false, std::nullopt, 2, 10},
      {E_GameMode::StealPlayer, std::nullopt, 3, 1, 20},
      {E_GameMode::StealPlayer, std::nullopt, 0, 1, 5},
  };
  CompleteOnboarding();
  auto events = UseRankRace();
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  Frames(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    // The service and the spawner serve all rows, so the previous row's entries are removed before
    // counting to one again.
    events->added.clear();
    spawner->flights.clear();
    record->DiceResultMultiplier = c.multiplier;
    UDS().LastAttackSuccess = c.attackSuccess;
    UDS().LastStealSuccessCount = c.stealPicks;
    f.hud->CheckEventItemsAsync(c.mode).Forget();
    // At 0.7 s the first 750 ms wait is not over; at 0.9 s the flight has been launched. The items
    // follow after about 1.5 s, which the last step to 1.9 s covers.
    Advance(0.7);
    EXPECT_TRUE(spawner->flights.empty()) << "the flight waits 750 ms";
    Advance(0.2);
    ASSERT_EQ(spawner->flights.size(), 1u);
    EXPECT_EQ(spawner->flights[0].type, E_ItemType::Event_PrestigeClub_1);
    EXPECT_EQ(spawner->flights[0].count, c.items);
    EXPECT_TRUE(events->added.empty()) << "added only 750 ms after the flight";
    Advance(1);
    ASSERT_EQ(events->added.size(), 1u);
    EXPECT_EQ(events->added[0].eventKey, "Event_PrestigeClub");
    EXPECT_EQ(events->added[0].count, LargeNumber(c.items));
    // Payment clears the stored outcome. That is what makes the second call below pay nothing,
    // even with two full seconds to do so.
    EXPECT_FALSE(UDS().LastAttackSuccess.has_value());
    EXPECT_FALSE(UDS().LastStealSuccessCount.has_value());
    // Each outcome pays once.
    f.hud->CheckEventItemsAsync(c.mode).Forget();
    Advance(2);
    EXPECT_EQ(events->added.size(), 1u);
  }
}

TEST_F(UI_StageRaidTest, RaidItemsWaitForTheOnboardingAndNeedARankItem) {
  auto events = UseRankRace();
  UDS().LastAttackSuccess = true;
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  f.hud->CheckEventItemsAsync(E_GameMode::AttackPlayer).Forget();
  Advance(2);
  EXPECT_TRUE(events->added.empty());
  // While onboarding is unfinished the outcome is left untouched, so it can still be paid later.
  EXPECT_TRUE(UDS().LastAttackSuccess.has_value()) << "kept for the next look";

  CompleteOnboarding();
  record->EventRecordMap.clear();  // the rank race names no item now
  f.hud->CheckEventItemsAsync(E_GameMode::AttackPlayer).Forget();
  Advance(2);
  EXPECT_TRUE(events->added.empty());
  EXPECT_TRUE(spawner->flights.empty());
  // Here the outcome is dropped although nothing was paid: without a rank item it is not saved for
  // another try.
  EXPECT_FALSE(UDS().LastAttackSuccess.has_value());
  EXPECT_TRUE(logs.HasWarning("[UI_Stage] No rank race item"));
}

TEST_F(UI_StageRaidTest, AFailedFlightStillPaysAndAHudGoneMidwayPaysAtTheNextStart) {
  CompleteOnboarding();
  auto events = UseRankRace();
  spawner->fail = true;
  UDS().LastStealSuccessCount = 1;
  hud_test::FakeHud f = hud_test::BuildFakeHud();
  f.hud->CheckEventItemsAsync(E_GameMode::StealPlayer).Forget();
  Advance(2);
  EXPECT_TRUE(logs.HasWarning("[UI_Stage] Raid item flight failed"));
  // The flight is only for show: its failure is logged and the items for one pick, 10, are added
  // all the same.
  ASSERT_EQ(events->added.size(), 1u);
  EXPECT_EQ(events->added[0].count, LargeNumber(10));

  spawner->fail = false;
  UDS().LastStealSuccessCount = 1;
  f.hud->CheckEventItemsAsync(E_GameMode::StealPlayer).Forget();
  // One second falls between the flight at 0.75 s and the payment at about 1.5 s, so the HUD is
  // destroyed with the items still owed.
  Advance(1);
  eng::DestroyImmediate(f.root);  // the scene goes before the items are added
  Advance(2);
  EXPECT_EQ(events->added.size(), 1u);
  // The outcome is cleared only with the payment, so the interrupted raid leaves it in place for
  // the next HUD to find.
  EXPECT_TRUE(UDS().LastStealSuccessCount.has_value());
  hud_test::FakeHud next = hud_test::BuildFakeHud();
  Frames(1);
  next.hud->CheckEventItemsAsync(E_GameMode::StealPlayer).Forget();
  Advance(2);
  // One payment comes from the failed flight and one from the interrupted raid, which is thus paid
  // exactly once.
  EXPECT_EQ(events->added.size(), 2u);
}

TEST_F(UI_StageRaidTest, TheRankRaceResultOpensWhenThePreviousCycleRewardWaits) {
  UseRankRace();
  record->EventRecordMap["Event_PrestigeClub_v1"].Set("PreviousCycleRewardAvailable", true);
  // The test calls no check itself; the popup has to come from the HUD's own start.
  hud_test::BuildFakeHud();
  EXPECT_TRUE(RunUntil([] { return OpenPopup(UI_Stage::RANK_RESULT_POPUP) != nullptr; }, 3));
}

}  // namespace
