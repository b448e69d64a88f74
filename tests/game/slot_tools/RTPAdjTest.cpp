// The adjuster: its start-up load of the calculator's window files, every mode, fresh copies of
// the records, the payout reports it follows, and a spin of the machine that takes its answer.
#include "engine/assets/TextAsset.h"
#include "game/slot_tools/RTPAdj.h"
#include "game/slot_tools/RTPCalc.h"
#include "tests/game/slot_tools/SlotToolsFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kestrom::RTPAdj;
using Kestrom::RTPCalc;
using testing_support::LogCapture;
using Mode = RTPAdj::ADJUSTMODE;

// On each strip the symbol equals its index, so a list of positions can be read directly as
// symbols.
constexpr const char* kMachine =
    R"({"icons": 4, "reels": [{"strip": [0, 1, 2, 3]}, {"strip": [0, 1, 2, 3]}, {"strip": [0, 1, 2, 3]}]})";

// Makes a text asset in memory. The key matters because load errors name the file by it.
std::shared_ptr<const eng::TextAsset> Text(const std::string& key, const std::string& text) {
  auto t = std::make_shared<eng::TextAsset>();
  t->key = key;
  t->text = text;
  return t;
}

// Puts an adjuster beside a calculator on a machine's object and asks it for the next reel
// positions. The adjuster reads the calculator's files when it starts, so Adjuster assigns the
// files and the enabled state first and runs the frames last. After that the tests change adjMode,
// send payout reports through the machine's event and compare the answers with the windows in the
// files.
class RTPAdjTest : public slot_tools_test::SlotToolsTest {
 protected:
  // An adjuster beside a calculator carrying the given files (empty text: not assigned), started.
  RTPAdj& Adjuster(const std::string& looses, const std::string& wins, const std::string& scatter = "",
                   const std::string& jackpot = "", bool calcEnabled = true) {
    Machine(kMachine);
    auto& calc = slot->GetGameObject().AddComponent<RTPCalc>();
    if (!looses.empty()) calc.loosesFile = Text("looses", looses);
    if (!wins.empty()) calc.winsFile = Text("wins", wins);
    if (!scatter.empty()) calc.winsScatterFile = Text("scatter", scatter);
    if (!jackpot.empty()) calc.winsJPFile = Text("jackpot", jackpot);
    // Set before the adjuster is added, because the calculator's state at the adjuster's start
    // decides whether it works at all.
    calc.SetEnabled(calcEnabled);
    auto& adj = slot->GetGameObject().AddComponent<RTPAdj>();
    Frames(2);
    return adj;
  }
  // Differs from every window in the files below, so getting it back means the adjuster passed the
  // given positions through.
  const std::vector<int> mine{3, 2, 1};
};

// Each of these lists holds one window, so a mode that picks from a list has only one possible
// answer.
const std::string kLoss = R"({"list":[{"rP":[0,1,2]}]})";
const std::string kWins = R"({"list":[{"rP":[1,1,1],"p":4,"fS":0}]})";
const std::string kScatter = R"({"list":[{"rP":[2,2,2],"p":5,"fS":2}]})";
const std::string kJackpot = R"({"list":[{"rP":[3,3,3],"p":100,"fS":0}]})";

TEST_F(RTPAdjTest, LoadsTheFourFilesAtStartAndLogsTheirCounts) {
  // Opened before Adjuster, which runs the frames in which the counts are logged.
  LogCapture log;
  RTPAdj& adj = Adjuster(kLoss, R"({"list":[{"rP":[1,1,1],"p":4,"fS":0},{"rP":[1,2,1]}]})", kScatter, kJackpot);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "looseSlotWindows.Count: 1"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "winSlotWindows.Count: 2"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "winScatterSlotWindows.Count: 1"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "winJPSlotWindows.Count: 1"));
  ASSERT_EQ(adj.winSlotWindows.size(), 2u);
  EXPECT_EQ(adj.winSlotWindows[0].p, 4);
  EXPECT_EQ(adj.winSlotWindows[1].p, 0);  // left out: 0
  EXPECT_EQ(adj.winScatterSlotWindows[0].fS, 2);
}

TEST_F(RTPAdjTest, EveryModeAnswersWithItsKindAndFullRandomWithTheGivenPositions) {
  RTPAdj& adj = Adjuster(kLoss, kWins, kScatter, kJackpot);
  // The last case is a value outside the enum; it behaves like FULLRANDOM and returns the given
  // positions.
  const struct {
    Mode mode;
    std::vector<int> expected;
  } cases[] = {{Mode::FULLRANDOM, {3, 2, 1}},  {Mode::LOSSES, {0, 1, 2}}, {Mode::WINS, {1, 1, 1}},
               {Mode::SCATTERWINS, {2, 2, 2}}, {Mode::JPWINS, {3, 3, 3}}, {static_cast<Mode>(9), {3, 2, 1}}};
  for (const auto& c : cases) {
    adj.adjMode = c.mode;
    EXPECT_EQ(adj.GetNextPositions(mine), c.expected) << static_cast<int>(c.mode);
    // The given positions are remembered in every mode, even when the answer comes from a file.
    EXPECT_EQ(adj.fromController, mine);
  }
}

TEST_F(RTPAdjTest, AutoWinsWhileTheReportedPayoutIsBelowTheTarget) {
  RTPAdj& adj = Adjuster(kLoss, kWins);
  adj.adjMode = Mode::AUTO;
  // With no report yet the last payout is 0, which is below the target of 80, so a win is chosen.
  EXPECT_EQ(adj.GetNextPositions(mine), (std::vector<int>{1, 1, 1})) << "before any report";
  slot->EndCalcPayoutEvent.Invoke(80.0f);
  EXPECT_EQ(adj.lastPayOut, 80.0f);
  EXPECT_EQ(adj.GetNextPositions(mine), (std::vector<int>{0, 1, 2})) << "80 is not below 80";
  slot->EndCalcPayoutEvent.Invoke(79.9f);
  EXPECT_EQ(adj.GetNextPositions(mine), (std::vector<int>{1, 1, 1}));
  // A comparison with not-a-number is false, so the "below the target" test fails and a loss is
  // chosen.
  slot->EndCalcPayoutEvent.Invoke(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(adj.GetNextPositions(mine), (std::vector<int>{0, 1, 2})) << "not a number is not below";
}

TEST_F(RTPAdjTest, ARecordIsAFreshCopyEveryTime) {
  RTPAdj& adj = Adjuster(kLoss, kWins);
  adj.adjMode = Mode::LOSSES;
  std::vector<int> first = adj.GetNextPositions(mine);
  // Changing the returned list must not reach the stored window; otherwise later spins would get
  // the changed positions.
  first[0] = 99;
  EXPECT_EQ(adj.GetNextPositions(mine), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(adj.looseSlotWindows[0].rP, (std::vector<int>{0, 1, 2}));
}

TEST_F(RTPAdjTest, MissingFilesLogTheirErrorsAndEveryKindFallsBack) {
  LogCapture log;
  RTPAdj& adj = Adjuster("", "");
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "pCalc.loosesJson failed"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "pCalc.winsJson failed"));
  EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 2u) << "missing scatter and jackpot files are silent";
  // With all lists empty, each mode that would pick a window returns the given positions.
  for (Mode m : {Mode::WINS, Mode::LOSSES, Mode::AUTO, Mode::SCATTERWINS, Mode::JPWINS}) {
    adj.adjMode = m;
    EXPECT_EQ(adj.GetNextPositions(mine), mine);
  }
}

TEST_F(RTPAdjTest, AFileThatIsNoWindowListIsNamedAndLeavesItsListEmpty) {
  // An error names the source, then the asset's key, then the fault; windows are counted from 0.
  const struct {
    std::string text, error;
  } cases[] = {{"{", "pCalc.loosesJson: looses: not JSON"},
               {R"({"list":[{"rP":[0,-1,2]}]})", "pCalc.loosesJson: looses: window 0: \"rP\" holds -1"},
               {R"({"list":[{"p":3}]})", "pCalc.loosesJson: looses: window 0 has no \"rP\" list"},
               {R"([1,2])", "pCalc.loosesJson: looses: not an object"}};
  for (const auto& c : cases) {
    LogCapture log;
    RTPAdj& adj = Adjuster(c.text, kWins);
    EXPECT_EQ(log.Count(c.error, eng::LogLevel::Error), 1) << c.text;
    EXPECT_TRUE(adj.looseSlotWindows.empty());
    // The winning windows still load, so a fault in one file does not stop the others.
    EXPECT_EQ(adj.winSlotWindows.size(), 1u);
    // Turns this round's machine off before the next round builds its own.
    slot->GetGameObject().SetActive(false);
  }
}

TEST_F(RTPAdjTest, ACalculatorOffAtStartLeavesItPassiveForGood) {
  RTPAdj& adj = Adjuster(kLoss, kWins, "", "", false);
  // Enabling the calculator now changes nothing: its state was checked once, at the adjuster's
  // start.
  slot->GetGameObject().GetComponent<RTPCalc>()->SetEnabled(true);
  Frames(1);
  adj.adjMode = Mode::WINS;
  EXPECT_EQ(adj.GetNextPositions(mine), mine);
  slot->EndCalcPayoutEvent.Invoke(12.f);
  // The report does not arrive either, because a passive adjuster does not listen to the event.
  EXPECT_EQ(adj.lastPayOut, 0.f);
}

TEST_F(RTPAdjTest, ADestroyedAdjusterHearsNoMoreReports) {
  RTPAdj& adj = Adjuster(kLoss, kWins);
  EXPECT_EQ(slot->EndCalcPayoutEvent.Count(), 1u);
  eng::DestroyImmediate(&adj);
  // The adjuster must take its handler off when destroyed, or the event would call into a dead
  // object. The reference adj may not be used from here on.
  EXPECT_EQ(slot->EndCalcPayoutEvent.Count(), 0u);
}

TEST_F(RTPAdjTest, TheMachineSpinsOntoTheAnsweredWindow) {
  RTPAdj& adj = Adjuster(kLoss, kWins);
  adj.adjMode = Mode::LOSSES;
  slot->RunSlot();
  // The answer is taken within RunSlot, so the positions can be checked before the reels have
  // stopped.
  EXPECT_EQ(slot->randsCache, (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(RunUntil([this] { return !slot->ReelsSpin; }, 15));
  EXPECT_EQ(slot->GetRowSymbols(0), (std::vector<int>{0, 1, 2}));
}

}  // namespace
