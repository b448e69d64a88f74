// Many seeded decisions on the shipped symbol table and on a fixture, with event symbols on and
// off: every result realises its kind from available symbols, and the shares follow the chances;
// the outcome's kept lists pick exactly as the general picks over the same lists do.
#include "engine/core/Random.h"
#include "engine/datafile/SheetFiles.h"
#include "game/slot/SlotOutcome.h"
#include "game/slot/SlotRandomGenerator.h"
#include "tests/game/slot/SlotOutcomeTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace slot_outcome_test {
namespace {

// Reads the sheet from the source tree and files it under its table name, because Parse takes an
// object of named sheets. The shares are thus checked on the table the game is given, and an edit
// there that leaves too few symbols would show up here.
std::shared_ptr<const SlotOutcome::Rows> ShippedRows() {
  nlohmann::ordered_json sheets = nlohmann::ordered_json::object();
  sheets["SlotSymbolData"] =
      eng::SheetFiles::ReadSheet(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content/GameData/SlotSymbolData.tsv");
  return SlotSymbolData::Parse(sheets).list;
}

// Two raid rows (3 and 1), two jackpot-only rows (7 and 9) and one row tied to an event (5). Each
// ID has a single row, which the lookup by ID in the test below depends on. ID 0 is a real symbol
// here, so a zero on a reel is no sign of failure.
std::shared_ptr<const SlotOutcome::Rows> FixtureRows() {
  return MakeRows({
      {.symbol = 3, .type = E_SlotEventType::Attack},
      {.symbol = 1, .type = E_SlotEventType::Steal},
      {.symbol = 0, .type = E_SlotEventType::Coin_2},
      {.symbol = 7, .type = E_SlotEventType::Coin_5, .jackpotOnly = true},
      {.symbol = 4, .type = E_SlotEventType::Dice},
      {.symbol = 9, .type = E_SlotEventType::Shield, .jackpotOnly = true},
      {.symbol = 5, .type = E_SlotEventType::Event, .eventKey = "Event_X"},
  });
}

// The outcome reads the active set by reference, so the case has to outlive the outcome built from
// it.
struct TableCase {
  const char* name;
  std::shared_ptr<const SlotOutcome::Rows> rows;
  std::set<std::string> active;
};

TEST(SlotOutcomePropertyTest, ManySeededDecisionsRealiseTheirKindAndFollowTheChances) {
  constexpr int kSpins = 100000;
  const TableCase cases[] = {
      {"shipped table, no event", ShippedRows(), {}},
      {"shipped table, both events", ShippedRows(), {"Event_EggDrop", "Event_TreasureHunter"}},
      {"fixture, event off", FixtureRows(), {}},
      {"fixture, event on", FixtureRows(), {"Event_X"}},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reels hold bare IDs, so the checks need a way back to the row. The pointers stay valid
    // because the case keeps the rows alive. With a repeated ID the last row would win and the
    // raid count could be wrong.
    std::map<int, const SlotSymbolData*> byId;
    for (const auto& row : *c.rows) byId[row->symbol] = row.get();
    // A fixed seed makes every run draw the same numbers, so the tolerances below can't fail now
    // and then by chance.
    eng::RandomGenerator generator(20240601u);
    SlotRandomGenerator random(generator);
    SlotOutcome outcome(c.active, random);
    outcome.SetRows(c.rows);
    // The count test comes first so that an unknown ID yields false, where at() would throw. The
    // two lambdas below have no such guard and rely on this one having passed for the reels they
    // look at.
    auto available = [&](int id) { return byId.count(id) && outcome.IsSymbolAvailable(*byId.at(id)); };
    auto jackpotOnly = [&](int id) { return byId.at(id)->jackpot_only; };
    auto raid = [&](int id) {
      return byId.at(id)->evnet_type == E_SlotEventType::Steal || byId.at(id)->evnet_type == E_SlotEventType::Attack;
    };

    std::map<E_SlotEvent, int> kinds;
    int raidJackpots = 0, failures = 0;
    for (int spin = 0; spin < kSpins; ++spin) {
      const E_SlotEvent kind = outcome.GetRandomSlotEvent();
      const Reels r = outcome.GetRandomSlotReels(kind);
      ++kinds[kind];
      const bool ok = [&] {
        // These tables always have enough symbols, so no result comes from random reels.
        if (!available(r[0]) || !available(r[1]) || !available(r[2])) return false;
        // A kind outside these three reaches the default and counts as a failure.
        switch (kind) {
          case E_SlotEvent::Jackpot:
            raidJackpots += raid(r[0]) ? 1 : 0;
            return r[0] == r[1] && r[1] == r[2];
          case E_SlotEvent::Double: {
            // Sorting brings the pair to the middle: [7, 3, 7] becomes [3, 7, 7], so s[1] is the
            // pair's ID 7 and the odd one out, 3, is at the end that differs from it.
            std::array<int, 3> s = r;
            std::sort(s.begin(), s.end());
            const int pair = s[1], third = s[0] == s[1] ? s[2] : s[0];
            // True when exactly one neighbouring couple matches. [3, 3, 3] has both and [1, 3, 7]
            // has neither, so both are refused.
            const bool onePair = (s[0] == s[1]) != (s[1] == s[2]);
            // A jackpot-only symbol may be the pair or the third, but not both, or the result
            // would hold no paying symbol: [7, 7, 3] passes on the fixture, [7, 7, 9] doesn't.
            return onePair && !(jackpotOnly(pair) && jackpotOnly(third));
          }
          case E_SlotEvent::One:
            return r[0] != r[1] && r[1] != r[2] && r[0] != r[2] &&
                   !(jackpotOnly(r[0]) && jackpotOnly(r[1]) && jackpotOnly(r[2]));
          default:
            return false;
        }
      }();
      // Counts every failure but prints the first five, so a broken pick doesn't flood the log
      // with up to 100000 lines.
      if (!ok && ++failures <= 5) {
        ADD_FAILURE() << "spin " << spin << ": " << EnumToString(kind) << " gave [" << r[0] << ", " << r[1] << ", "
                      << r[2] << "]";
      }
    }
    EXPECT_EQ(failures, 0);
    const double n = kSpins;
    // Over 100000 spins a share of 0.15 has a standard deviation of about 0.0011, and one of 0.65
    // about 0.0015, so 0.01 leaves more than six deviations of room.
    EXPECT_NEAR(kinds[E_SlotEvent::One] / n, 0.15, 0.01);
    EXPECT_NEAR(kinds[E_SlotEvent::Double] / n, 0.20, 0.01);
    EXPECT_NEAR(kinds[E_SlotEvent::Jackpot] / n, 0.65, 0.01);
    // Divides by the jackpots, about 65000 of them, and not by the spins, since the 0.6 is a share
    // within that kind.
    EXPECT_NEAR(raidJackpots / static_cast<double>(kinds[E_SlotEvent::Jackpot]), 0.6, 0.01);
  }
}

TEST(SlotOutcomePropertyTest, ShuffleGivesTheSixOrdersOfATripleEquallyOften) {
  constexpr int kShuffles = 60000;
  eng::RandomGenerator generator(7u);
  SlotRandomGenerator random(generator);
  std::map<std::array<int, 3>, int> orders;
  for (int i = 0; i < kShuffles; ++i) {
    // Starting from the same order each time makes the result name the permutation that was
    // applied.
    std::array<int, 3> triple{0, 1, 2};
    SlotOutcome::Shuffle(std::span<int>(triple), random);
    ++orders[triple];
  }
  // The sum below runs over the orders that were seen, so a missing order would add nothing to it.
  // This has to stop the test first.
  ASSERT_EQ(orders.size(), 6u);
  const double expected = kShuffles / 6.0;
  double chiSquare = 0;
  // With 10000 expected per order, a count of 10100 adds 100 * 100 / 10000 = 1.
  for (const auto& [order, count] : orders) chiSquare += (count - expected) * (count - expected) / expected;
  EXPECT_LT(chiSquare, 20.52);  // 5 degrees of freedom, p = 0.001
}

// The kept lists (their IDs, the jackpot's raid and other rows) must give the same reels and take
// the same draws as the general picks over lists built from the rows, on tables where a symbol ID
// has two rows (a raid and a coin), a pair can be jackpot-only, and One runs out of symbols.
TEST(SlotOutcomePropertyTest, TheKeptListsPickAsTheGeneralPicksDo) {
  // In the second table three rows share the IDs 2 and 6, so One finds no third symbol and must
  // fall back with the same draws on both sides.
  const TableCase cases[] = {
      {"shared IDs, event on",
       MakeRows({
           {.symbol = 3, .type = E_SlotEventType::Attack},
           {.symbol = 3, .type = E_SlotEventType::Coin_1},
           {.symbol = 1, .type = E_SlotEventType::Steal},
           {.symbol = 0, .type = E_SlotEventType::Coin_2},
           {.symbol = 7, .type = E_SlotEventType::Coin_5, .jackpotOnly = true},
           {.symbol = 0, .type = E_SlotEventType::Dice},
           {.symbol = 9, .type = E_SlotEventType::Shield, .jackpotOnly = true},
           {.symbol = 5, .type = E_SlotEventType::Event, .eventKey = "Event_X"},
       }),
       {"Event_X"}},
      {"two IDs",
       MakeRows({{.symbol = 2, .type = E_SlotEventType::Dice},
                 {.symbol = 6, .jackpotOnly = true},
                 {.symbol = 2, .type = E_SlotEventType::Steal}}),
       {}},
      {"shipped table, both events", ShippedRows(), {"Event_EggDrop", "Event_TreasureHunter"}},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Equal seeds give both sides the same stream, so one draw too many or too few on either side
    // shifts what follows and shows as different reels.
    eng::RandomGenerator keptGenerator(99u), generalGenerator(99u);
    SlotRandomGenerator keptRandom(keptGenerator), generalRandom(generalGenerator);
    BasicSlotOutcome<SlotRandomGenerator> kept(c.active, keptRandom);
    SlotOutcome general(c.active, generalRandom);
    kept.SetRows(c.rows);
    kept.FixActiveEvents();
    general.SetRows(c.rows);
    // Both lists keep the table's order, because a draw is an index into them. The first holds the
    // paying rows, the second adds the jackpot-only ones.
    SlotOutcome::SymbolList available, all;
    for (const auto& row : *c.rows)
      if (general.IsSymbolAvailable(*row)) {
        all.push_back(row.get());
        if (!row->jackpot_only) available.push_back(row.get());
      }
    for (int i = 0; i < 20000; ++i) {
      // Steps through the enum values 1, 2, 3 in turn, so the kinds alternate on one stream and a
      // draw miscounted in one kind upsets the next.
      const auto kind = static_cast<E_SlotEvent>(1 + i % 3);
      const Reels got = kept.GetRandomSlotReels(kind);
      const Reels want = kind == E_SlotEvent::One      ? general.GenerateOneMatchReels(available, all)
                         : kind == E_SlotEvent::Double ? general.GenerateDoubleReels(available, all)
                                                       : general.GenerateJackpotReels(all);
      // Stops at the first difference, since the two streams may be out of step from there on.
      ASSERT_EQ(got, want) << "spin " << i;
    }
    // Equal reels can't show a surplus draw after the last spin; comparing the next raw number
    // does.
    EXPECT_EQ(keptGenerator.NextUInt(), generalGenerator.NextUInt());
  }
}

}  // namespace
}  // namespace slot_outcome_test
