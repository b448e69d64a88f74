// The simulator's figures on a fixture table against an exact enumeration of the decision, and
// the table source's refusals.
#include "app/slot-sim/OutcomeReport.h"
#include "app/slot-sim/OutcomeSimulator.h"
#include "app/slot-sim/SymbolTableSource.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using GameData::SlotSymbolData;

const fs::path kFixture = fs::path(QUILLFEN_SOURCE_DIR) / "tests/app/slot-sim/fixtures";

// The exact shares of the decision: every branch with its probability, written out from the
// rules of the draw rather than from the code under test.
struct Exact {
  std::map<E_SlotEvent, double> kinds;
  // Per reel, symbol ID to probability. An ID without an entry cannot appear on that reel.
  std::array<std::map<int, double>, 3> reels;
};

// Walks the branches of the three kinds and adds each branch's probability to the symbols it
// shows. A symbol is reached through many branches, so the shares build up by addition, and the
// kinds' 0.15, 0.20 and 0.65 bring each reel to a total of 1.
Exact Enumerate(const SlotSymbolData::List& table, const std::set<std::string>& active) {
  std::vector<const SlotSymbolData*> all, paying;
  for (const auto& row : table) {
    // A row takes part if it is a default one or if its event is active. The test for an empty key
    // keeps a row without an event from matching an empty string in the set.
    const bool available = row->is_default || (!row->event_key.empty() && active.count(row->event_key));
    if (!available) continue;
    all.push_back(row.get());
    // Jackpot-only rows stay in 'all' but not in 'paying', because the Double and One branches
    // below restrict some of their picks to paying rows.
    if (!row->jackpot_only) paying.push_back(row.get());
  }
  Exact exact;
  exact.kinds = {{E_SlotEvent::One, 0.15}, {E_SlotEvent::Double, 0.20}, {E_SlotEvent::Jackpot, 0.65}};
  auto add = [&](int reel, int id, double p) { exact.reels[static_cast<size_t>(reel)][id] += p; };
  auto everywhere = [&](int id, double p) {
    for (int reel = 0; reel < 3; ++reel) add(reel, id, p);
  };
  // These fixtures never fall back to random reels; the enumeration refuses a table that would.
  EXPECT_GE(paying.size(), 3u);

  // Jackpot: a raid symbol below 0.6, another symbol from 0.6 (each side falls back to all).
  const double pJackpot = exact.kinds[E_SlotEvent::Jackpot];
  // The raid side carries 0.65 * 0.6 = 0.39 and the other side 0.26, each split evenly over its
  // symbols. With three raid symbols, each would get 0.13 on all three reels, since a jackpot
  // shows one symbol throughout.
  for (const bool raidSide : {true, false}) {
    std::vector<const SlotSymbolData*> side;
    for (const auto* row : all) {
      const bool raid = row->evnet_type == E_SlotEventType::Steal || row->evnet_type == E_SlotEventType::Attack;
      if (raid == raidSide) side.push_back(row);
    }
    // Without this fallback an empty side would lose its probability and the shares would no
    // longer add up to 1.
    if (side.empty()) side = all;
    for (const auto* row : side)
      everywhere(row->symbol, pJackpot * (raidSide ? 0.6 : 0.4) / static_cast<double>(side.size()));
  }
  // Double: pair from all, third from the rest (of the paying ones for a jackpot-only pair); a
  // shuffled [p, p, t] puts t on each reel a third of the time.
  const double pDouble = exact.kinds[E_SlotEvent::Double];
  for (const auto* pair : all) {
    std::vector<const SlotSymbolData*> thirds;
    for (const auto* row : pair->jackpot_only ? paying : all)
      if (row->symbol != pair->symbol) thirds.push_back(row);
    // The pair and the third are independent even picks. With 7 available rows, all paying, a
    // given pair and third have 0.20 / 7 / 6, about 0.00476.
    const double p = pDouble / static_cast<double>(all.size()) / static_cast<double>(thirds.size());
    for (const auto* third : thirds) {
      // The pair covers two of the three positions, so a given reel shows it two times in three
      // and the third symbol one time in three.
      everywhere(pair->symbol, p * 2 / 3);
      everywhere(third->symbol, p / 3);
    }
  }
  // One: first from the paying ones, then two more from all unused; shuffled.
  const double pOne = exact.kinds[E_SlotEvent::One];
  for (const auto* first : paying) {
    std::vector<const SlotSymbolData*> seconds;
    // Drawn from all rows, so a jackpot-only symbol can still turn up as the second or third of a
    // One result, though not as the first.
    for (const auto* row : all)
      if (row != first) seconds.push_back(row);
    for (const auto* second : seconds) {
      // The third pick has one row fewer to choose from than the second, hence the size less one.
      const double p = pOne / static_cast<double>(paying.size()) / static_cast<double>(seconds.size()) /
                       static_cast<double>(seconds.size() - 1);
      for (const auto* third : seconds) {
        if (third == second) continue;
        // After shuffling, each of the three symbols is on a given reel a third of the time.
        for (const auto* row : {first, second, third}) everywhere(row->symbol, p / 3);
      }
    }
  }
  return exact;
}

// The bound is four binomial standard errors. For a share of 0.65 over 200000 spins, one is about
// 0.00107, so the measured share may be off by about 0.0043. An outcome with probability 0 gets no
// tolerance, because seeing it even once is wrong.
void ExpectWithinFourStandardErrors(double measured, double exact, long long n, const std::string& what) {
  const double se = std::sqrt(exact * (1 - exact) / static_cast<double>(n));
  if (exact == 0)
    EXPECT_EQ(measured, 0.0) << what;
  else
    EXPECT_LE(std::abs(measured - exact), 4 * se) << what << ": measured " << measured << ", exact " << exact;
}

TEST(OutcomeSimulatorTest, SharesMatchAnExactEnumerationOfTheDecision) {
  constexpr long long kSpins = 200000;
  const auto rows = SlotSim::SymbolTableSource::Load(kFixture);
  ASSERT_EQ(rows->size(), 8u);
  for (const std::set<std::string>& active : {std::set<std::string>{}, std::set<std::string>{"Event_EggDrop"}}) {
    SCOPED_TRACE(active.empty() ? "no event" : "Event_EggDrop");
    // The fixed seed makes the run repeatable, so the statistical bound either holds on every run
    // or fails on every run.
    const SlotSim::OutcomeResult result = SlotSim::OutcomeSimulator::Run(rows, active, kSpins, 99u);
    const Exact exact = Enumerate(*rows, active);
    EXPECT_EQ(result.spins, kSpins);
    for (const auto& [kind, p] : exact.kinds)
      ExpectWithinFourStandardErrors(result.KindShare(kind), p, kSpins, EnumToString(kind));
    for (int reel = 0; reel < 3; ++reel) {
      // Every ID of the table is reported, and only those.
      ASSERT_EQ(result.reels[static_cast<size_t>(reel)].size(), 8u);
      for (const auto& [id, count] : result.reels[static_cast<size_t>(reel)]) {
        (void)count;
        // A symbol that the enumeration never reached, such as that of an inactive event, has an
        // exact share of 0.0 and must not have been counted at all.
        const auto it = exact.reels[static_cast<size_t>(reel)].find(id);
        ExpectWithinFourStandardErrors(result.ReelShare(reel, id),
                                       it == exact.reels[static_cast<size_t>(reel)].end() ? 0.0 : it->second, kSpins,
                                       "reel " + std::to_string(reel + 1) + " symbol " + std::to_string(id));
      }
    }
  }
}

TEST(OutcomeSimulatorTest, OneSeedGivesOneResultAndTheJsonCarriesIt) {
  const auto rows = SlotSim::SymbolTableSource::Load(kFixture);
  const auto a = SlotSim::OutcomeSimulator::Run(rows, {"Event_EggDrop"}, 5000, 42u);
  const auto b = SlotSim::OutcomeSimulator::Run(rows, {"Event_EggDrop"}, 5000, 42u);
  const auto c = SlotSim::OutcomeSimulator::Run(rows, {"Event_EggDrop"}, 5000, 43u);
  EXPECT_EQ(a.kinds, b.kinds);
  EXPECT_EQ(a.reels, b.reels);
  // A third run with another seed must differ, which shows that the seed reaches the draw and that
  // the two equal runs are not equal for a trivial reason.
  EXPECT_NE(a.reels, c.reels);

  const auto json = nlohmann::json::parse(SlotSim::OutcomeReport::Json(a));
  EXPECT_EQ(json.at("spins"), 5000);
  double kinds = 0;
  for (const char* kind : {"One", "Double", "Jackpot"}) kinds += json.at("share").at(kind).get<double>();
  // The tolerance covers the rounding of adding three fractions, nothing more.
  EXPECT_NEAR(kinds, 1.0, 1e-12);
  ASSERT_EQ(json.at("reels").size(), 3u);
  for (int reel = 0; reel < 3; ++reel) {
    const auto& shares = json.at("reels")[static_cast<size_t>(reel)];
    EXPECT_EQ(shares.size(), 8u);
    double sum = 0;
    for (const auto& [id, share] : shares.items()) {
      // JSON object keys are strings, so the symbol ID is turned back into a number to look up the
      // same share in the result.
      EXPECT_DOUBLE_EQ(share.get<double>(), a.ReelShare(reel, std::stoi(id)));
      sum += share.get<double>();
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(shares.at("7").get<double>(), 0.0);  // the inactive event's symbol
  }
}

// With no rows to draw from, the reels show symbol 0 on all 100 spins, so its share is 1.0 rather
// than a division by zero or a crash.
TEST(OutcomeSimulatorTest, AnEmptyTableGivesZerosOnEveryReel) {
  const auto result = SlotSim::OutcomeSimulator::Run(std::make_shared<const SlotSymbolData::List>(), {}, 100, 1u);
  for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(result.ReelShare(reel, 0), 1.0);
}

TEST(OutcomeSimulatorTest, TheSourceRefusesATableTheOutcomeCannotUse) {
  testing_support::TempFolder folder;
  // Each case pairs the rows of a table with a text that the error must contain. The rows end in a
  // tab because the last column, event_key, is empty. The third case uses a word that is no
  // E_SlotEventType.
  const std::pair<const char*, const char*> cases[] = {
      {"1\t3\tDice\tfalse\ttrue\t\n2\t3\tCoin_1\tfalse\ttrue\t\n", "symbol 3 is also the symbol of row 1"},
      {"1\t-2\tDice\tfalse\ttrue\t\n", "symbol -2 is negative"},
      {"1\t2\tFruit\tfalse\ttrue\t\n", "SlotSymbolData"},
  };
  for (const auto& [rowsText, problem] : cases) {
    // The unnamed stream is destroyed at the end of the statement, so the file is closed before
    // Load reads it. Opening it again in the next round replaces the earlier rows.
    std::ofstream(folder.Path() / "SlotSymbolData.tsv")
        << "index:int\tsymbol:int\tevnet_type:Enum<E_SlotEventType>\tjackpot_only:bool\tis_default:bool\t"
           "event_key:string\n"
        << rowsText;
    try {
      SlotSim::SymbolTableSource::Load(folder.Path());
      // Reached only if Load accepted the bad table. ADD_FAILURE does not leave the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "loaded " << rowsText;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
      // The message must also name the folder, so that a user can tell which table was refused.
      EXPECT_NE(std::string(e.what()).find(folder.Path().string()), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(SlotSim::SymbolTableSource::Load(folder.Path() / "missing"), std::runtime_error);
}

}  // namespace
