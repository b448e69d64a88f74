/*
 * Checks how the slot machine translates between the symbol IDs of its table and the indices of
 * its icons, and how a result forced by ID becomes a stop position on each reel. Most tests build
 * a machine, let frames run its set-up, then call the controller and compare both its return
 * values and its log text. On the machines made with Make, icon i carries ID (i + 1) * 10, so 20
 * means icon 1. Strips hold icon indices while the row readers return IDs, so expected values
 * switch between the two. The last two tests also compare the rows read back with the tiles under
 * the reels' ray casters.
 */
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/RayCaster.h"
#include "game/slot/kestrom/SlotSymbol.h"
#include "tests/game/slot/kestrom/SlotMachineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using Kestrom::SlotController;
using Kestrom::SlotGroupBehavior;
using slot_machine_test::InstallRows;
using testing_support::LogCapture;
using Level = eng::LogLevel;

class SymbolMappingTest : public slot_machine_test::SlotMachineTest {};

// Sorted by index, the rows give 10, 20, 25, 30. With three icons left, the first three IDs take
// icons 0, 1 and 2, and 30 gets no mapping.
TEST_F(SymbolMappingTest, MapFollowsTheTableInIndexOrderAndStopsAtTheIconCount) {
  LogCapture log;
  // Rows 3, 1, 2 with symbols 30, 10, 20 (plus an equal index that keeps its table order).
  auto rows = InstallRows({{3, 30}, {1, 10}, {2, 20}, {2, 25}});
  int completions = 0;
  Kestrom::SlotMachineBuilder::Settings settings;
  settings.reelCount = 1;
  settings.strips = {{0, 1, 2}};
  SlotController& s = Kestrom::SlotMachineBuilder::Build(rows, settings);
  // The set-up runs in the frames below, not inside Build, so a listener added here still hears
  // the completion, and the icon removed next is already gone when the mapping is made.
  s.OnInitializationComplete.Add([&] { ++completions; });
  // Only three icons for four rows: drop the last-sorted row's icon before the set-up.
  s.slotIcons.pop_back();
  Frames(2);
  EXPECT_EQ(s.GetActualIconIndex(10), 0);
  EXPECT_EQ(s.GetActualIconIndex(20), 1);
  EXPECT_EQ(s.GetActualIconIndex(25), 2);
  EXPECT_FALSE(s.HasSymbolMapping(30));  // beyond the icon count
  EXPECT_EQ(s.GetVirtualSymbolID(2), 25);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(
      log.Has(Level::Info, "<color=cyan>심볼 매핑: 가상 ID 20 → 실제 인덱스 1 (Google Sheet row: index=2)</color>"));
  EXPECT_TRUE(log.Has(Level::Info, "<color=lime>심볼 매핑 초기화 완료: 3개 심볼</color>"));

  // An ID that was left without an icon is refused here, whereas GetActualIconIndex merely warns
  // and hands the unknown ID back unchanged, as 99 shows.
  EXPECT_FALSE(s.SetForcedSymbols({30}, -1));
  EXPECT_TRUE(log.Has(Level::Error, "심볼 ID 30가 매핑되어 있지 않습니다!"));
  EXPECT_EQ(s.GetActualIconIndex(99), 99);
  EXPECT_TRUE(log.HasWarning("심볼 ID 99에 대한 매핑이 없습니다! 동일한 값 반환."));
}

// The fallback for an empty table: ID and icon index are the same number in both directions, a
// warning is logged, and the completion event stays silent. Code that waits for that event will
// therefore not run in this case.
TEST_F(SymbolMappingTest, WithoutTableRowsEveryIconMapsToItselfWithoutCompletion) {
  LogCapture log;
  Kestrom::SlotMachineBuilder::Settings settings;
  settings.reelCount = 1;
  auto rows = InstallRows({{1, 10}, {2, 20}, {3, 30}});
  SlotController& s = Kestrom::SlotMachineBuilder::Build(rows, settings);
  // The machine is built from three rows to have its three icons, then the table is emptied before
  // the first frame, so the set-up finds no rows.
  InstallRows({});
  int completions = 0;
  s.OnInitializationComplete.Add([&] { ++completions; });
  Frames(2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.GetActualIconIndex(i), i);
    EXPECT_EQ(s.GetVirtualSymbolID(i), i);
  }
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(log.HasWarning("SlotSymbolData가 로드되지 않았습니다! 기본 1:1 매핑을 사용합니다."));
}

// The checks are reached one after another: the number of IDs, the mapping, the icon range and the
// presence on the strip. The stored positions must change only when a call passes them all,
// because a refusal may come as late as the last reel.
TEST_F(SymbolMappingTest, ForcingChecksRunInOrderAndARefusedCallKeepsTheOlderResult) {
  SlotController& s = Make({{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 0, 1}});
  LogCapture log;
  // ID 20 is icon 1, which stands at strip places 1, 2 and 2. The middle row lies one place after
  // the stop, so the stops are 0, 1 and 1.
  ASSERT_TRUE(s.SetForcedSymbols({20, 20, 20}, -1));
  // A copy, not a reference, so that the comparisons below would notice a refused call that
  // overwrote the stored positions.
  const std::vector<int> kept = *s.forcedSymbolPositions;
  EXPECT_EQ(kept, (std::vector<int>{0, 1, 1}));

  struct Case {
    std::vector<int> ids;
    std::string error;
  } cases[] = {
      {{20, 20}, "심볼 개수가 릴 개수와 맞지 않습니다! 필요: 3, 입력: 2"},
      {{}, "심볼 개수가 릴 개수와 맞지 않습니다! 필요: 3, 입력: 0"},
      {{20, 77, 20}, "심볼 ID 77가 매핑되어 있지 않습니다!"},
      {{20, 20, 30}, "릴 2의 symbOrder에 심볼 ID 30 (실제: 2)가 존재하지 않습니다! 릴 2의 symbOrder: [0, 0, 1]"},
  };
  // In the last case reels 0 and 1 both hold icon 2 and pass; only reel 2 lacks it. Positions
  // written reel by reel would show up here as a partly changed result.
  for (const Case& c : cases) {
    EXPECT_FALSE(s.SetForcedSymbols(c.ids, -1)) << c.error;
    EXPECT_TRUE(log.Has(Level::Error, c.error)) << c.error;
    EXPECT_EQ(*s.forcedSymbolPositions, kept) << c.error;
  }
  // An icon index outside the icons: a mapping entered by hand.
  s.virtualSymbolToActualIndex[5] = 9;
  EXPECT_FALSE(s.SetForcedSymbols({5, 5, 5}, -1));
  EXPECT_TRUE(log.Has(Level::Error, "잘못된 심볼 ID입니다! 릴 0: 가상 ID 5 → 실제 인덱스 9 (유효 범위: 0 ~ 5)"));

  s.ClearForcedSymbols();
  EXPECT_FALSE(s.forcedSymbolPositions.has_value());
  EXPECT_TRUE(log.Has(Level::Info, "강제 결과 설정이 해제되었습니다."));
}

// The stop is the icon's first place on the strip minus the row's offset, wrapped round the strip
// length. For the middle row, reel 0 gives 0 - 1 + 10 = 9 and reel 1 gives 1 - 1 = 0.
TEST_F(SymbolMappingTest, ForcedPositionsAndTheirLogs) {
  // Strip of 10 with the icon at 0: the middle row needs stop 9. A twice-standing icon forces by
  // its first occurrence. Row 3 is named by its number.
  SlotController& s = Make({{0, 1, 2, 3, 4, 5, 0, 1, 2, 3}, {4, 1, 0, 1, 5, 2, 3, 0, 0, 0}});
  LogCapture log;
  ASSERT_TRUE(s.SetForcedSymbols({10, 20}, -1));
  EXPECT_EQ(*s.forcedSymbolPositions, (std::vector<int>{9, 0}));
  EXPECT_TRUE(log.Has(Level::Info,
                      "릴 0: 가상 ID 10 (실제: 0) → symbOrder 위치 0 → 조정된 위치 9 (SpinDirDown: True, offset: 1)"));
  EXPECT_TRUE(
      log.Has(Level::Info, "<color=lime>강제 결과 설정 완료 (중간 줄): 가상 ID [10, 20] → 위치 [9, 0]</color>"));
  // An offset of 3 gives 0 - 3 + 10 = 7 and 1 - 3 + 10 = 8.
  ASSERT_TRUE(s.SetForcedSymbols({10, 20}, 3));
  EXPECT_EQ(*s.forcedSymbolPositions, (std::vector<int>{7, 8}));
  EXPECT_TRUE(log.Has(Level::Info, "<color=lime>강제 결과 설정 완료 (3번 줄): 가상 ID [10, 20] → 위치 [7, 8]</color>"));
  ASSERT_TRUE(s.SetForcedSymbols({10, 20}, 0));
  EXPECT_TRUE(log.Contains("(맨 아래 줄)"));

  // The middle row has to be forced again, since the calls for rows 3 and 0 came after it.
  s.SetForcedSymbols({10, 20}, -1);
  s.RunSlot();
  ASSERT_TRUE(RunSpin());
  EXPECT_EQ(s.GetMiddleRowSymbols(), (std::vector<int>{10, 20}));
  // Stop 9 on reel 0 shows strip places 9, 0 and 1, that is icons 3, 0, 1 or IDs 40, 10, 20. The
  // middle entry of each reel is the forced one.
  EXPECT_EQ(s.GetAllSymbols(), (std::vector<std::vector<int>>{{40, 10, 20}, {50, 20, 10}}));
}

// Row reading and GetVirtualSymbolID treat an icon without an ID differently: the row gives -1
// with a warning, the direct lookup gives the index back.
TEST_F(SymbolMappingTest, AnUnmappedIconReadsAsMinusOne) {
  SlotController& s = Make({{0, 1, 2}, {0, 1, 2}});
  s.RemoveSymbolMapping(20);
  LogCapture log;
  // Setting the stops by hand avoids a spin. The middle row is one place further on, so reel 0
  // reads icon 1, whose ID was just removed, and reel 1 reads icon 2, which is 30.
  Reel(0).NextOrderPosition = 0;
  Reel(1).NextOrderPosition = 1;
  EXPECT_EQ(s.GetMiddleRowSymbols(), (std::vector<int>{-1, 30}));
  EXPECT_TRUE(log.HasWarning("실제 인덱스 1에 대한 역매핑이 없습니다! -1 반환."));
  // GetVirtualSymbolID keeps its contract.
  EXPECT_EQ(s.GetVirtualSymbolID(1), 1);
}

// The steps build on each other: each strip edit starts from the strip left by the one before, so
// the order of the calls matters to the expected contents.
TEST_F(SymbolMappingTest, AddingAndRemovingIconsAndStripSymbols) {
  SlotController& s = Make({{0, 1}, {1, 2}});
  LogCapture log;
  auto icon = std::make_shared<Kestrom::SlotIcon>();
  icon->iconSprite = eng::Sprite::Placeholder("Slot_99");
  EXPECT_EQ(s.AddSlotIcon(nullptr, true), -1);
  EXPECT_TRUE(log.HasError("추가하려는 SlotIcon이 null입니다!"));
  // Six icons exist, so the new one gets index 6. Passing true also appends it to the strips of
  // both reels.
  EXPECT_EQ(s.AddSlotIconWithMapping(99, icon, true), 6);
  EXPECT_EQ(*Reel(0).symbOrder, (std::vector<int>{0, 1, 6}));
  EXPECT_EQ(Reel(1).sprites.size(), 7u);
  EXPECT_TRUE(log.Has(Level::Info,
                      "<color=lime>새 슬롯 아이콘 추가 완료! 가상 ID: 99 → 실제 인덱스: 6, 이름: Slot_99</color>"));
  // A repeated ID returns the index it already has and adds no icon, which is why the next new
  // icon gets 7.
  EXPECT_EQ(s.AddSlotIconWithMapping(99, icon, true), 6);
  EXPECT_TRUE(log.HasWarning("심볼 ID 99는 이미 매핑되어 있습니다! (실제 인덱스: 6)"));
  // With false the icon joins the list but no strip, and AddSlotIcon gives it no ID mapping.
  EXPECT_EQ(s.AddSlotIcon(std::make_shared<Kestrom::SlotIcon>(), false), 7);
  EXPECT_TRUE(log.Has(Level::Info, "<color=cyan>새 슬롯 아이콘 추가 완료! ID: 7, 이름: Unknown</color>"));
  EXPECT_FALSE(s.HasSymbolMapping(7));

  // Strip edits: position = length appends, 0 inserts at the front, a present icon is refused.
  s.AddSymbolToReel(1, 10, 3);
  s.AddSymbolToReel(1, 40, 0);
  s.AddSymbolToReel(1, 40, 0);
  EXPECT_EQ(*Reel(1).symbOrder, (std::vector<int>{3, 1, 2, 6, 0}));
  EXPECT_TRUE(log.Has(Level::Info, "릴 1의 맨 뒤에 심볼 ID 10 (실제: 0) 추가됨"));
  EXPECT_TRUE(log.Has(Level::Info, "릴 1의 위치 0에 심볼 ID 40 (실제: 3) 추가됨"));
  EXPECT_TRUE(log.HasWarning("릴 1에 이미 심볼 ID 40 (실제: 3)가 존재합니다."));
  s.AddSymbolToReel(2, 10, 0);
  EXPECT_TRUE(log.HasError("잘못된 릴 인덱스: 2 (유효 범위: 0 ~ 1)"));
  s.RemoveSymbolFromReel(1, 40);
  s.RemoveSymbolFromReel(1, 40);
  EXPECT_EQ(*Reel(1).symbOrder, (std::vector<int>{1, 2, 6, 0}));
  EXPECT_TRUE(log.HasWarning("릴 1에 심볼 ID 40 (실제: 3)가 존재하지 않습니다."));

  // The generator draws over the grown strip once the machine is refreshed.
  s.RefreshSlotMachine();
  EXPECT_TRUE(log.Has(Level::Info, "<color=cyan>슬롯 머신 재초기화 완료!</color>"));
  EXPECT_EQ(s.rng->reelsData[1].Length(), 4);

  // Despite the name, the values are icon indices: icon 6 is listed as 6, not as its ID 99. Icon 2
  // is missing from reel 0 and so is not common.
  EXPECT_EQ(s.GetCommonSymbolIDs(), (std::vector<int>{0, 1, 6}));
  EXPECT_TRUE(s.IsSymbolAvailableInAllReels(1));
  EXPECT_FALSE(s.IsSymbolAvailableInAllReels(2));
  EXPECT_FALSE(s.IsSymbolAvailableInAllReels(40));
  s.LogReelSymbolOrders();
  EXPECT_TRUE(log.Has(Level::Info, "릴 1 symbOrder (총 4개): [1, 2, 6, 0]"));
  EXPECT_TRUE(log.Has(Level::Info, "릴 0 RayCaster 개수: 3, SpinDirDown: True"));
}

// On random strips in both directions, any mapped symbols forced onto a row stand there after the
// spin: in the rows read back and on the probes' tiles.
TEST_F(SymbolMappingTest, ForcedSymbolsStandInTheRowAfterTheSpin) {
  std::mt19937 random(26);
  for (int round = 0; round < 12; ++round) {
    std::vector<std::vector<int>> strips;
    std::vector<int> ids;
    for (int r = 0; r < 3; ++r) {
      const int n = 1 + static_cast<int>(random() % 30);
      std::vector<int> strip(static_cast<size_t>(n));
      for (int& v : strip) v = static_cast<int>(random() % 8);
      // The ID is taken from an icon drawn from this very strip, so forcing it cannot be refused
      // as absent.
      ids.push_back((strip[random() % strip.size()] + 1) * 10);
      strips.push_back(std::move(strip));
    }
    if (slot) {
      eng::DestroyImmediate(&slot->GetGameObject());
      slot = nullptr;
    }
    SlotController& s = Make(strips, 8, false);
    // Neighbouring reels turn in opposite directions, and each reel changes direction from round
    // to round.
    for (int r = 0; r < 3; ++r) Reel(r).SetSpinDirDown((round + r) % 2 == 0);
    Frames(2);
    const int row = static_cast<int>(random() % 3);
    ASSERT_TRUE(s.SetForcedSymbols(ids, row));
    s.RunSlot();
    ASSERT_TRUE(RunSpin()) << "round " << round;
    EXPECT_EQ(s.GetRowSymbols(row), ids) << "round " << round;
    for (int r = 0; r < 3; ++r) {
      Kestrom::SlotSymbol* tile = Reel(r).rayCasters[static_cast<size_t>(row)]->GetSymbol();
      ASSERT_NE(tile, nullptr);
      // Undoes the ID rule: ID 40 is icon 3.
      const int icon = ids[static_cast<size_t>(r)] / 10 - 1;
      EXPECT_EQ(tile->IconID, icon) << "round " << round << " reel " << r;
      EXPECT_EQ(tile->GetComponent<eng::SpriteRenderer>()->GetSprite(),
                s.slotIcons[static_cast<size_t>(icon)]->iconSprite);
    }
  }
}

// Strips edited at run time (an event's icon appended, later removed) after spins have turned the
// reels many times: after the refresh, and after each later spin, the tiles show what the rows read.
TEST_F(SymbolMappingTest, EditedStripsShowWhatTheirRowsRead) {
  for (const bool down : {true, false}) {
    SCOPED_TRACE(down ? "down" : "up");
    if (slot) eng::DestroyImmediate(&slot->GetGameObject());
    // Seven icons are made though the strips use six, which leaves icon 6, ID 70, free to be
    // appended later.
    SlotController& s = Make({{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {0, 2, 4, 1, 3, 5}}, 7, false);
    for (int r = 0; r < 3; ++r) Reel(r).SetSpinDirDown(down);
    Frames(2);
    // A failed ASSERT inside a lambda leaves just the lambda, so the test goes on to its next
    // stage.
    auto expectShown = [&](const std::string& when) {
      for (int row = 0; row < 3; ++row) {
        const std::vector<int> read = s.GetRowSymbols(row);
        for (int r = 0; r < 3; ++r) {
          const Kestrom::SlotSymbol* tile = Reel(r).rayCasters[static_cast<size_t>(row)]->GetSymbol();
          ASSERT_NE(tile, nullptr) << when;
          EXPECT_EQ((tile->IconID + 1) * 10, read[static_cast<size_t>(r)]) << when << " reel " << r << " row " << row;
        }
      }
    };
    for (int spin = 0; spin < 3; ++spin) {
      s.RunSlot();
      ASSERT_TRUE(RunSpin());
    }
    // This writes to the strip directly instead of through AddSymbolToReel, so the refresh that
    // follows is what brings tiles and rows into line.
    for (int r = 0; r < 3; ++r) Reel(r).symbOrder->push_back(6);
    s.RefreshSlotMachine();
    expectShown("appended");
    for (int spin = 0; spin < 2; ++spin) {
      // Icon 6 is at place 6 of 7, so the stop is 5 and the third row wraps to place 0, crossing
      // the join made by the longer strip.
      ASSERT_TRUE(s.SetForcedSymbols({70, 70, 70}, -1));
      s.RunSlot();
      ASSERT_TRUE(RunSpin());
      EXPECT_EQ(s.GetMiddleRowSymbols(), (std::vector<int>{70, 70, 70}));
      expectShown("forced spin " + std::to_string(spin));
    }
    for (int r = 0; r < 3; ++r) {
      auto& strip = *Reel(r).symbOrder;
      // Each strip was given one 6 above, so find succeeds; erasing at end() would be undefined
      // behaviour.
      strip.erase(std::find(strip.begin(), strip.end(), 6));
    }
    s.RefreshSlotMachine();
    expectShown("removed");
    s.RunSlot();
    ASSERT_TRUE(RunSpin());
    expectShown("spin after the removal");
  }
}

}  // namespace
