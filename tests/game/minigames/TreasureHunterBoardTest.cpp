/*
 * Drives the treasure board in its real scene: tests tap blocks, let frames pass and then compare
 * the manager, the saved round and the player's items. The saved round and the counts live in the
 * event's record rather than in the scene, so loading the scene a second time stands in for a
 * restart of the app. Each test starts with 10 items and reward rows worth 100, 200, 300 and 1000
 * coins. The event must be started before a board is loaded, because the board reads and writes
 * through that event.
 */
#include "engine/core/Random.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/minigames/Event_TreasureHunterBlock.h"
#include "game/minigames/Event_TreasureHunterManager.h"
#include "game/minigames/Event_TreasureHunterUI.h"
#include "game/minigames/Event_TreasureHunterUtils.h"
#include "game/minigames/TreasureHunterScene.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/events/EventsTestSupport.h"
#include "tests/game/hud/HudTestSupport.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using TH = Event_TreasureHunterUtils;
using Manager = Event_TreasureHunterManager;

class TreasureHunterBoardTest : public hud_test::HudTest {
 protected:
  // The scene is registered before any test loads it, and rewards, config and the event row are
  // filled before the event starts. The fixed seed comes last, so every test lays out its
  // treasures from the same random state.
  void SetUp() override {
    HudTest::SetUp();
    InitPopups();
    TreasureHunterScene::Register(Engine(), Engine().Service<eng::Assets>());
    IEventService::Use(std::make_shared<EventService>());
    player_test::FillRewards({{"3201", "Coin_A", "100", ""},
                              {"3202", "Coin_A", "200", ""},
                              {"3203", "Coin_A", "300", ""},
                              {"3204", "Coin_A", "1000", ""}});
    player_test::FillConfig(
        {{"Event_TreasureHunter", "Event_TreasureHunter"}, {"Event_TreasureHunter_Rewards", "[3201,3202,3203,3204]"}});
    events_test::FillEvents({{"Event_TreasureHunter", 1, "Event_MiniGame", 3, 1, true, "Scene"}});
    ASSERT_TRUE(EventHelper::StartEvent("Event_TreasureHunter"));
    eng::Random::InitState(42);
  }
  // The event service set up here is taken out before the base fixture goes down, so that no later
  // test finds it.
  void TearDown() override {
    IEventService::Use(nullptr);
    HudTest::TearDown();
  }
  // A second call in one test builds a new board from the saved data. Use the reference it returns
  // from then on, not the one from the earlier load.
  Manager& LoadBoard() {
    Engine().LoadScene(TreasureHunterScene::SCENE_NAME);
    Frames(3);  // start, then the layout's frame
    Manager* m = Manager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  LargeNumber Items() { return UDS().GetItemCount(E_ItemType::Event_TreasureHunter); }
  // Adds to the 10 items the event start gave; it does not set the balance.
  void GiveItems(int n) { UDS().AddItem(E_ItemType::Event_TreasureHunter, n); }
  // One tap a frame, as a player makes them.
  void Tap(Manager& m, int cell) {
    Event_TreasureHunterBlock* block = m.BlockAt(cell);
    ASSERT_NE(block, nullptr);
    m.OnBlockClicked(block);
    // The frame is needed between taps, because the board takes only one click in a frame.
    Frames(1);
  }
  // Joins the cells of all treasures, found or not, so a cell outside the set is an empty one.
  static std::set<int> CoveredCells(const Manager& m) {
    std::set<int> cells;
    for (const auto& t : m.CurrentTreasures())
      cells.insert(t.occupiedBlockIndices.begin(), t.occupiedBlockIndices.end());
    return cells;
  }
  // Closes the reward popups as they come, until the board takes taps again.
  void PlayOutRoundEnd(Manager& m) {
    // The condition runs again and again, so a popup already closing is skipped rather than closed
    // twice. Waiting for clicks alone is not enough: the new treasures must be there too, or the
    // caller would look at an empty board.
    ASSERT_TRUE(RunUntil(
        [&] {
          for (RewardPopup* p : eng::GameObject::FindObjectsOfType<RewardPopup>())
            if (!p->IsClosing()) p->OnClickClose();
          return m.IsClickEnabled() && !m.CurrentTreasures().empty();
        },
        30));
  }
};

TEST_F(TreasureHunterBoardTest, ANewRoundHidesThreeTreasuresAndIsSaved) {
  Manager& m = LoadBoard();
  ASSERT_EQ(m.CurrentTreasures().size(), 3u);
  auto saved = TH::LoadRoundData();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->treasures.size(), 3u);
  std::set<int> cells;
  size_t count = 0;
  for (size_t i = 0; i < m.CurrentTreasures().size(); ++i) {
    const auto& t = m.CurrentTreasures()[i];
    EXPECT_EQ(t.standIndex, static_cast<int>(i));
    EXPECT_TRUE(t.silhouetteObject);
    cells.insert(t.occupiedBlockIndices.begin(), t.occupiedBlockIndices.end());
    // The sum counts a shared cell twice while the set holds it once, so the two differ as soon as
    // two treasures overlap.
    count += t.occupiedBlockIndices.size();
  }
  EXPECT_EQ(cells.size(), count);  // no cell holds two treasures
  // Blocks are numbered row by row from their places.
  EXPECT_EQ(m.BlockAt(7)->GetGameObject().Name(), "Block_7");
}

TEST_F(TreasureHunterBoardTest, TapsCostAnItemAndAreRefusedWithoutOne) {
  Manager& m = LoadBoard();
  const std::set<int> covered = CoveredCells(m);
  // The lowest cell without a treasure: breaking it costs an item but must leave the found count
  // at 0.
  int empty = 0;
  while (covered.count(empty)) ++empty;
  Tap(m, empty);
  EXPECT_EQ(Items(), LargeNumber(9));
  EXPECT_FALSE(m.BlockAt(empty)->GetGameObject().ActiveSelf());
  EXPECT_EQ(TH::GetDestroyedBlockIndices(), std::vector<int>{empty});
  EXPECT_EQ(TH::GetFoundTreasureCount(), 0);

  // A mouse press and a touch in one frame are one tap.
  int other = empty + 1;
  while (covered.count(other)) ++other;
  // The search starts behind the second cell, so the three cells are different and all empty.
  int third = other + 1;
  while (covered.count(third)) ++third;
  m.OnBlockClicked(m.BlockAt(other));
  m.OnBlockClicked(m.BlockAt(third));
  Frames(1);
  // The second click of the frame neither costs an item nor breaks its block: 9 goes to 8, not to
  // 7.
  EXPECT_EQ(Items(), LargeNumber(8));
  EXPECT_TRUE(m.BlockAt(third)->GetGameObject().ActiveSelf());

  // No items: the lack-item popup, nothing broken.
  UDS().SubItem(E_ItemType::Event_TreasureHunter, 8);
  // The balance is 10 - 1 - 1 - 8 = 0 at this tap.
  Tap(m, third);
  EXPECT_TRUE(m.BlockAt(third)->GetGameObject().ActiveSelf());
  // Still the two blocks broken before; the refused tap was not saved.
  EXPECT_EQ(TH::GetDestroyedBlockIndices().size(), 2u);
  // The popup is not there at once, so a few frames pass before it is looked up.
  Frames(5);
  EXPECT_NE(OpenPopup("PopupLackItem"), nullptr);
}

TEST_F(TreasureHunterBoardTest, BreakingEveryCoveredCellFindsEachTreasureAndPaysTheRoundOnce) {
  Manager& m = LoadBoard();
  // With the 10 from the start this makes 50 items, more than the 36 cells of the board, so no tap
  // can fail for want of an item.
  GiveItems(40);
  const LargeNumber coins = UDS().GetItemCount(E_ItemType::Coin_A);
  // Alternate between the treasures: each is found at its own last cell.
  std::vector<std::vector<int>> cells;
  // Copied before the first tap, because the list the cells come from is replaced when the round
  // ends.
  for (const auto& t : m.CurrentTreasures()) cells.push_back(t.occupiedBlockIndices);
  size_t longest = 0;
  for (const auto& c : cells) longest = std::max(longest, c.size());
  for (size_t k = 0; k < longest; ++k)
    for (size_t i = 0; i < cells.size(); ++i) {
      if (k >= cells[i].size()) continue;
      // Finding a treasure shuts the board while it is presented, and a tap made then would be
      // lost.
      ASSERT_TRUE(RunUntil([&] { return m.IsClickEnabled(); }, 10));
      Tap(m, cells[i][k]);
      // With treasures of 4, 2 and 1 cells, the third is found in the first pass, the second in
      // the second pass and the first in the fourth. Checking after every tap shows that no
      // treasure counts as found early.
      const bool last = k + 1 == cells[i].size();
      EXPECT_EQ(m.CurrentTreasures()[i].isFound, last) << "treasure " << i << " cell " << k;
    }
  ASSERT_TRUE(RunUntil([&] { return !eng::GameObject::FindObjectsOfType<RewardPopup>().empty(); }, 15));
  // The round is paid before its popup shows.
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coins + LargeNumber(100));
  // The first row, worth 100, was paid and counted, and the found count is already back at 0 while
  // the popup is still open. A restart at this point therefore cannot pay the round again.
  EXPECT_EQ(TH::GetCollectedRewardCount(), 1);
  EXPECT_EQ(TH::GetFoundTreasureCount(), 0);
  PlayOutRoundEnd(m);
  // A new round, laid out and saved.
  EXPECT_EQ(m.CurrentTreasures().size(), 3u);
  for (const auto& t : m.CurrentTreasures()) EXPECT_FALSE(t.isFound);
  // All 36 blocks stand again, including those broken in the round before.
  for (int n = 0; n < 36; ++n) EXPECT_TRUE(m.BlockAt(n)->GetGameObject().ActiveSelf()) << n;
  EXPECT_TRUE(TH::GetDestroyedBlockIndices().empty());
  // Closing the popup adds nothing to the 100 already paid.
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coins + LargeNumber(100));
  EXPECT_EQ(m.ui->GetCurrentProgress(), 1);
}

TEST_F(TreasureHunterBoardTest, ARoundSurvivesARestart) {
  Manager& m = LoadBoard();
  GiveItems(20);
  const std::vector<int> first = m.CurrentTreasures()[0].occupiedBlockIndices;
  // These cells are one whole treasure, so the last tap finds it and starts its presentation.
  for (int cell : first) Tap(m, cell);
  ASSERT_TRUE(RunUntil([&] { return m.IsClickEnabled(); }, 10));
  EXPECT_EQ(TH::GetFoundTreasureCount(), 1);
  const std::set<int> covered = CoveredCells(m);
  int empty = 0;
  while (covered.count(empty)) ++empty;
  // A broken cell without a treasure is restored by its own saved entry, so the restart has to
  // bring back both kinds.
  Tap(m, empty);

  // Nothing is handed over from the first board; what the second one shows comes from the record.
  Manager& again = LoadBoard();
  ASSERT_EQ(again.CurrentTreasures().size(), 3u);
  EXPECT_TRUE(again.CurrentTreasures()[0].isFound);
  // A found treasure gets no silhouette again, while the one still hidden keeps its own.
  EXPECT_FALSE(again.CurrentTreasures()[0].silhouetteObject);
  EXPECT_TRUE(again.CurrentTreasures()[1].silhouetteObject);
  EXPECT_EQ(TH::GetFoundTreasureCount(), 1);
  for (int cell : first) EXPECT_FALSE(again.BlockAt(cell)->GetGameObject().ActiveSelf());
  EXPECT_FALSE(again.BlockAt(empty)->GetGameObject().ActiveSelf());
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterManager] Loaded 3 treasures, "));
}

TEST_F(TreasureHunterBoardTest, ARestartInsideTheRoundEndPaysTheRoundOnce) {
  // The app stopped while the third treasure was presented: all found, the count one short.
  Manager& m = LoadBoard();
  auto round = TH::LoadRoundData();
  ASSERT_NE(round, nullptr);
  // The flags are written straight into the saved round, past the running board, and the count is
  // left at 2. This is the state in which flags and count disagree.
  for (auto& t : round->treasures) t.isFound = true;
  TH::SaveRoundData(*round);
  TH::SetFoundTreasureCount(2);
  (void)m;
  const LargeNumber coins = UDS().GetItemCount(E_ItemType::Coin_A);
  // Loading sees that all three are found, pays the first row, and lays out a new round in the
  // same start.
  Manager& again = LoadBoard();
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coins + LargeNumber(100));
  EXPECT_EQ(TH::GetCollectedRewardCount(), 1);
  EXPECT_EQ(again.CurrentTreasures().size(), 3u);
  for (const auto& t : again.CurrentTreasures()) EXPECT_FALSE(t.isFound);
  // A second restart pays nothing more.
  LoadBoard();
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coins + LargeNumber(100));
  EXPECT_EQ(TH::GetCollectedRewardCount(), 1);
}

TEST_F(TreasureHunterBoardTest, ACollectedCountAboveThreeStartsTheCycleOver) {
  // Set before the board loads, since the check for a finished cycle is made at its start.
  TH::SetCollectedRewardCount(5);
  LoadBoard();
  EXPECT_EQ(TH::GetCollectedRewardCount(), 0);
  EXPECT_TRUE(logs.Contains("[Event_TreasureHunterManager] All rewards collected! Restarting from beginning..."));
}

TEST_F(TreasureHunterBoardTest, ThePresentationTakesItsTimeWithAndWithoutTheDimmer) {
  for (bool withDimmer : {true, false}) {
    Manager& m = LoadBoard();
    GiveItems(10);
    // Without the dimmer its fades fall away, which makes the presentation 0.8 s shorter.
    if (!withDimmer) m.dimmed.Reset();
    const std::vector<int> cells = m.CurrentTreasures()[0].occupiedBlockIndices;
    // Stops one cell short of the treasure. A treasure of one cell gets no tap here at all.
    for (size_t k = 0; k + 1 < cells.size(); ++k) Tap(m, cells[k]);
    // Clicked directly rather than through the tap helper, so that no frame passes before the time
    // is measured.
    m.OnBlockClicked(m.BlockAt(cells.back()));
    ASSERT_FALSE(m.IsClickEnabled());
    const double expected = withDimmer ? 3.8 : 3.0;
    // Looks shortly before and shortly after the expected end: shut at 3.65 s and open at 3.95 s
    // with the dimmer, 2.85 s and 3.15 s without.
    Advance(expected - 0.15);
    EXPECT_FALSE(m.IsClickEnabled()) << withDimmer;
    Advance(0.3);
    EXPECT_TRUE(m.IsClickEnabled()) << withDimmer;
    eng::GameObject* picture = m.CurrentTreasures()[0].obj.TryGet();
    ASSERT_NE(picture, nullptr);
    // The picture has left the board by now: it hangs under the stand of its own index at twice
    // its size.
    EXPECT_EQ(picture->GetTransform().Parent()->GetGameObject().Name(), "Stand_0");
    EXPECT_FLOAT_EQ(picture->GetTransform().LocalScale().x, 2.f);
    // Without this the next pass would restore the round with its first treasure already found,
    // and there would be nothing to present.
    TH::ClearRoundData();
    TH::ResetFoundTreasureCount();
  }
}

TEST_F(TreasureHunterBoardTest, SizeChoicesFollowTheAvailablePictureLists) {
  Manager& m = LoadBoard();
  // Only 1x1 and 2x1: no triple fits, three drawn sizes, never three 1x1.
  m.objects_2x2.clear();
  m.objects_2x3.clear();
  m.objects_3x1.clear();
  m.objects_3x2.clear();
  // The sizes are drawn at random, so one call proves little; 200 draws make a forbidden triple
  // likely to show up.
  for (int i = 0; i < 200; ++i) {
    const auto sizes = m.SelectObjectSizes();
    ASSERT_EQ(sizes.size(), 3u);
    int ones = 0;
    for (const auto& s : sizes) {
      EXPECT_TRUE((s == Manager::Size{1, 1}) || (s == Manager::Size{2, 1}));
      ones += s == Manager::Size{1, 1};
    }
    EXPECT_LT(ones, 3);
  }
  m.objects_1x1.clear();
  m.objects_2x1.clear();
  // With the last two lists cleared there is nothing left to draw from: the result is empty and an
  // error is logged.
  EXPECT_TRUE(m.SelectObjectSizes().empty());
  EXPECT_TRUE(logs.HasError("[Event_TreasureHunterManager] No available object sizes!"));
}

}  // namespace
