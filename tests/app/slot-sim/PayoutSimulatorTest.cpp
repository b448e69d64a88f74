// The payout simulator's means on a fixture table against an exact enumeration of the outcome
// tree, its one-seed-one-result rule across thread counts, and its table of forced results against
// forcing and paying every spin.
#include "app/slot-sim/PayoutReport.h"
#include "app/slot-sim/PayoutSimulator.h"
#include "app/slot-sim/SymbolTableSource.h"
#include "engine/core/Random.h"
#include "game/slot/SlotPayout.h"
#include "game/slot/SlotRandomGenerator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using GameData::SlotSymbolData;

const fs::path kFixture = fs::path(QUILLFEN_SOURCE_DIR) / "tests/app/slot-sim/fixtures";

using Triple = std::array<int, 3>;

// Every middle row the decision can show, with its probability, written out from the rules of the
// draw (these fixtures never fall back to random reels, so every forcing holds).
std::map<Triple, double> Enumerate(const SlotSymbolData::List& table, const std::set<std::string>& active) {
  std::vector<const SlotSymbolData*> all, paying;
  for (const auto& row : table) {
    // Rows of inactive events are left out here, so no branch below can give them any probability.
    if (!(row->is_default || (!row->event_key.empty() && active.count(row->event_key)))) continue;
    all.push_back(row.get());
    if (!row->jackpot_only) paying.push_back(row.get());
  }
  std::map<Triple, double> rows;
  // Jackpot (0.65): a raid symbol below 0.6, another symbol from 0.6.
  for (const bool raidSide : {true, false}) {
    // The 0.6 and 0.4 stay with their sides however many symbols each side has. Only the split
    // within a side depends on the count.
    std::vector<const SlotSymbolData*> side;
    for (const auto* row : all)
      if (SlotPayout::IsRaid(row->evnet_type) == raidSide) side.push_back(row);
    // A table with no symbol on one side draws that part from all rows, which keeps the total at
    // 1.
    if (side.empty()) side = all;
    for (const auto* row : side)
      rows[{row->symbol, row->symbol, row->symbol}] += 0.65 * (raidSide ? 0.6 : 0.4) / static_cast<double>(side.size());
  }
  // Double (0.20): a pair and a third, the third on each reel a third of the time.
  for (const auto* pair : all) {
    std::vector<const SlotSymbolData*> thirds;
    for (const auto* row : pair->jackpot_only ? paying : all)
      if (row->symbol != pair->symbol) thirds.push_back(row);
    // The last division by 3 is for the position of the odd symbol. With 7 available rows, all
    // paying, each ordered row gets 0.20 / 7 / 6 / 3, about 0.00159, per pair and third.
    const double p = 0.20 / static_cast<double>(all.size()) / static_cast<double>(thirds.size()) / 3;
    for (const auto* third : thirds) {
      const int a = pair->symbol, t = third->symbol;
      rows[{t, a, a}] += p;
      rows[{a, t, a}] += p;
      rows[{a, a, t}] += p;
    }
  }
  // One (0.15): a paying first, two more from the rest, in any of the six orders.
  for (const auto* first : paying) {
    std::vector<const SlotSymbolData*> rest;
    for (const auto* row : all)
      if (row != first) rest.push_back(row);
    // The same row is reached by several picks, so its probability is a sum. With only three
    // symbols, all paying, p is 0.15 / 3 / 2 / 1 / 6, about 0.00417. Six pick orders lead to each
    // row, giving it 0.025, and the six rows together make up 0.15.
    const double p = 0.15 / static_cast<double>(paying.size()) / static_cast<double>(rest.size()) /
                     static_cast<double>(rest.size() - 1) / 6;
    for (const auto* second : rest)
      for (const auto* third : rest) {
        // The second and third symbols are drawn without replacement, and the size less one in p
        // counts on this skip.
        if (third == second) continue;
        const int x = first->symbol, y = second->symbol, z = third->symbol;
        for (const Triple& order :
             {Triple{x, y, z}, Triple{x, z, y}, Triple{y, x, z}, Triple{y, z, x}, Triple{z, x, y}, Triple{z, y, x}})
          rows[order] += p;
      }
  }
  return rows;
}

// Expected values per spin. The first four are amounts, with coins in coin multipliers rather than
// in coins. Attack and steal are probabilities of a spin ending in that raid.
struct Means {
  double dice = 0, shields = 0, coins = 0, events = 0, attack = 0, steal = 0;
};

// The exact means: each row paid as the slot manager pays it.
Means Pay(const std::map<Triple, double>& rows, const SlotSymbolData::List& table, int multiplier) {
  Means m;
  std::vector<SlotPayout::SlotEvent> events;
  for (const auto& [row, p] : rows) {
    // Turns the three symbols of the row into events, each with its table row and a count that the
    // pay below is multiplied by.
    SlotPayout::BuildSymbolMap(row, table, events);
    // A spin starts at most one raid. If a row shows both an Attack and a Steal symbol, the event
    // that comes first in the list decides the kind, and the later one adds nothing. Symbols of
    // other types in the same row still pay.
    bool raid = false;
    for (const auto& e : events) {
      const E_SlotEventType t = e.row->evnet_type;
      // Weighted by the probability of the row, so that adding over all rows gives the mean. For
      // example, a reward of 5 with a count of 2 on a row of probability 0.01 adds 0.1.
      const double pay = static_cast<double>(SlotPayout::GetActualRewardAmount(t, multiplier) * e.count) * p;
      if (SlotPayout::IsRaid(t)) {
        if (!raid) (t == E_SlotEventType::Attack ? m.attack : m.steal) += p;
        raid = true;
      } else if (t == E_SlotEventType::Dice) {
        m.dice += pay;
      } else if (t == E_SlotEventType::Shield) {
        m.shields += pay;
      } else if (t == E_SlotEventType::Event) {
        m.events += pay;
      } else if (SlotPayout::IsCoin(t)) {
        m.coins += pay;
      }
    }
  }
  return m;
}

void ExpectWithin(double measured, double exact, double stderr_, const char* what) {
  // The small constant matters when the standard error is 0, as for a prize that never came up.
  // Rounding in the sums must not fail the test then.
  EXPECT_LE(std::abs(measured - exact), 4 * stderr_ + 1e-12)
      << what << ": measured " << measured << ", exact " << exact << ", stderr " << stderr_;
}

TEST(PayoutSimulatorTest, MeansMatchAnExactEnumerationOfTheOutcomeTree) {
  constexpr long long kSpins = 200000;
  const auto rows = SlotSim::SymbolTableSource::Load(kFixture);
  for (const std::set<std::string>& active : {std::set<std::string>{}, std::set<std::string>{"Event_EggDrop"}}) {
    // The second multiplier shows that rewards scale as GetActualRewardAmount says, and that the
    // return is measured against the larger stake.
    for (int multiplier : {1, 3}) {
      SCOPED_TRACE((active.empty() ? "no event, x" : "Event_EggDrop, x") + std::to_string(multiplier));
      const std::map<Triple, double> tree = Enumerate(*rows, active);
      double total = 0;
      for (const auto& [row, p] : tree) total += p;
      // Checks the enumeration itself first. If it lost a branch or counted one twice, a
      // comparison with its means would say nothing about the simulator.
      ASSERT_NEAR(total, 1.0, 1e-12);
      const Means exact = Pay(tree, *rows, multiplier);
      const SlotSim::PayoutResult r = SlotSim::PayoutSimulator::Run(rows, active, kSpins, 7u, 2, multiplier);
      EXPECT_EQ(r.spins, kSpins);
      // On this fixture every result that the decision asks for can be forced, so no spin may fall
      // back to stopping at random.
      EXPECT_EQ(r.refused, 0);
      ExpectWithin(r.Mean(r.dice), exact.dice, r.StdErr(r.dice, r.dice2), "dice");
      ExpectWithin(r.Mean(r.shields), exact.shields, r.StdErr(r.shields, r.shields2), "shields");
      ExpectWithin(r.Mean(r.coinMultipliers), exact.coins, r.StdErr(r.coinMultipliers, r.coinMultipliers2), "coins");
      ExpectWithin(r.Mean(r.eventItems), exact.events, r.StdErr(r.eventItems, r.eventItems2), "event items");
      // A raid either happens or not, so its error follows from the probability alone. The amounts
      // above need the sums of squares that the result keeps for them.
      for (auto [measured, p, what] :
           {std::tuple{r.Rate(r.attack), exact.attack, "attack"}, std::tuple{r.Rate(r.steal), exact.steal, "steal"}})
        ExpectWithin(measured, p, std::sqrt(p * (1 - p) / kSpins), what);
      // The return counts dice and shields only, divided by the stake. At multiplier 3, means of
      // 2.4 dice and 0.3 shields would give 100 * 2.7 / 3 = 90 percent. Coins and event items are
      // left out.
      ExpectWithin(r.RtpPercent(), 100 * (exact.dice + exact.shields) / multiplier, r.RtpStdErr(), "rtp");
    }
  }
}

// Runs with the same seed, spin count and thread count must agree exactly, even though three
// threads share the work. The spins of all the threads must also add up to 5001.
TEST(PayoutSimulatorTest, OneSeedAndThreadCountGiveOneResult) {
  const auto rows = SlotSim::SymbolTableSource::Load(kFixture);
  const auto a = SlotSim::PayoutSimulator::Run(rows, {"Event_EggDrop"}, 5001, 42u, 3, 1);
  const auto b = SlotSim::PayoutSimulator::Run(rows, {"Event_EggDrop"}, 5001, 42u, 3, 1);
  const auto c = SlotSim::PayoutSimulator::Run(rows, {"Event_EggDrop"}, 5001, 43u, 3, 1);
  EXPECT_EQ(a.spins, 5001);
  EXPECT_EQ(a.kinds, b.kinds);
  // The sum of squares is compared too, as the reported standard errors are built from it.
  EXPECT_EQ(a.dice2, b.dice2);
  EXPECT_EQ(a.coinMultipliers, b.coinMultipliers);
  EXPECT_NE(a.coinMultipliers, c.coinMultipliers);
}

TEST(PayoutSimulatorTest, AnInactiveEventSymbolIsRefusedAndTheReelsStopAtRandom) {
  // Only an event symbol and two raids: One and Double fall back to random reels over the whole
  // table, whose inactive event symbol has no place on the strips.
  const auto rows = SlotSim::SymbolTableSource::Load(kFixture);
  // Keeps three rows of the loaded fixture, so their properties are the same as in the full table
  // and only the choice of symbols is smaller.
  auto small = std::make_shared<SlotSymbolData::List>();
  for (const auto& row : *rows)
    if (row->symbol == 0 || row->symbol == 1 || row->symbol == 7) small->push_back(row);
  const auto r = SlotSim::PayoutSimulator::Run(small, {}, 20000, 3u, 1, 1);
  EXPECT_GT(r.refused, 0);
  // What is paid follows what the reels show: only the raid symbols are on them.
  EXPECT_EQ(r.eventItems, 0);
  // On this table a spin is counted as exactly one of the three. A spin booked as both attack and
  // steal, or one left out, would break the sum.
  EXPECT_EQ(r.attack + r.steal + r.nothing, r.spins);
}

TEST(PayoutSimulatorTest, TheJsonCarriesEveryFigure) {
  const auto rows = SlotSim::SymbolTableSource::Load(kFixture);
  SlotSim::PayoutResult r = SlotSim::PayoutSimulator::Run(rows, {}, 1000, 1u, 1, 2);
  // Set on the finished result, not passed to Run, since the simulation counts coin multipliers.
  // The report turns them into coins: a mean multiplier of 1.5 would be written as 21.
  r.coinUnit = 14;
  const auto json = nlohmann::json::parse(SlotSim::PayoutReport::Json(r));
  EXPECT_EQ(json.at("spins"), 1000);
  for (const char* key : {"seconds", "spins_per_second_per_core", "refused", "rtp_percent", "rtp_stderr"})
    EXPECT_TRUE(json.contains(key)) << key;
  for (const char* key : {"dice", "shields", "coin_multipliers", "coins", "event_items"}) {
    EXPECT_TRUE(json.at("mean").contains(key)) << key;
    EXPECT_TRUE(json.at("stderr").contains(key)) << key;
  }
  EXPECT_DOUBLE_EQ(json.at("mean").at("coins").get<double>(), 14 * r.Mean(r.coinMultipliers));
  for (const char* key : {"attack", "steal", "all_match", "nothing"}) EXPECT_TRUE(json.at("rate").contains(key)) << key;
  // The multiplier of this run is 2, so the mean of 'staked' is divided by 2. A mean of 1.8 would
  // be 90 percent.
  EXPECT_DOUBLE_EQ(json.at("rtp_percent").get<double>(), 100 * r.Mean(r.staked) / 2);
}

// Compares two ways of settling a spin: looking its payout up in a table computed beforehand, and
// forcing the reels and paying them. They must agree spin by spin, not just on average, so that
// either can stand in for the other.
TEST(PayoutSimulatorTest, TheTableOfForcedResultsPaysAsForcingEverySpinDoes) {
  const auto rows = SlotSim::SymbolTableSource::Load(kFixture);
  // The small table's event symbol is refused (the reels then stop at random).
  auto small = std::make_shared<SlotSymbolData::List>();
  for (const auto& row : *rows)
    if (row->symbol == 0 || row->symbol == 1 || row->symbol == 7) small->push_back(row);
  const std::pair<std::shared_ptr<const SlotSymbolData::List>, std::set<std::string>> cases[] = {
      {rows, {}}, {rows, {"Event_EggDrop"}}, {small, {}}};
  // Puts the figures of a spin into one tuple, so that a single comparison covers them. A figure
  // added to SpinPayout must be added here as well, or a difference in it goes unnoticed.
  auto fields = [](const SlotSim::SpinPayout& p) {
    return std::tuple{p.kind,   p.dice,  p.shields,  p.coinMultipliers, p.eventItems,
                      p.attack, p.steal, p.allMatch, p.nothing,         p.refused};
  };
  for (const auto& [table, active] : cases) {
    SCOPED_TRACE(table == small ? "small table" : active.empty() ? "no event" : "Event_EggDrop");
    const SlotSim::PayoutMachine machine(table, active);
    // Computed for multiplier 3, the same value that both Spin calls below are given. The table
    // holds paid amounts, so the two must match.
    const SlotSim::PayoutTable paid(machine, 3);
    // Two generators with one seed, so neither path disturbs the other. Both paths must also draw
    // equally many random numbers per spin: one draw more or less would shift the later spins, and
    // the comparison would soon fail.
    eng::RandomGenerator generatorA(5u), generatorB(5u);
    SlotRandomGenerator randomA(generatorA), randomB(generatorB);
    BasicSlotOutcome<SlotRandomGenerator> outcomeA(active, randomA), outcomeB(active, randomB);
    outcomeA.SetRows(table);
    outcomeB.SetRows(table);
    std::vector<SlotPayout::SlotEvent> events;
    long long refused = 0;
    for (int i = 0; i < 20000; ++i) {
      // The last argument selects the lookup. Without it, as in the next call, the reels are
      // forced and paid.
      const SlotSim::SpinPayout looked = SlotSim::PayoutSimulator::Spin(outcomeA, randomA, machine, 3, events, &paid);
      const SlotSim::SpinPayout forced = SlotSim::PayoutSimulator::Spin(outcomeB, randomB, machine, 3, events);
      // Stops at the first difference, because once the generators are out of step the later spins
      // differ as well.
      ASSERT_EQ(fields(looked), fields(forced)) << "spin " << i;
      refused += looked.refused;
    }
    // Makes sure that the small table did reach the refused path and that the full tables did not.
    // Otherwise the equality above could hold without that path ever being compared.
    EXPECT_EQ(refused > 0, table == small);
  }
}

}  // namespace
