/*
 * Pins down the random sources behind the reels. RandomMT gives a repeatable 32-bit stream from
 * which ranges and dice are drawn, and RNG turns either that stream or the engine's source into
 * one stop position per strip. RNG sees the strips through shared pointers, so a test can change a
 * strip between draws. The sequence tests compare exact values, so a change in how many outputs a
 * draw consumes shows up here.
 */
#include "engine/core/Random.h"
#include "game/slot/kestrom/RNG.h"
#include "game/slot/kestrom/RandomMT.h"
#include "game/slot/kestrom/ReelData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Kestrom::RandomMT;
using Kestrom::ReelData;
using Kestrom::RNG;
using Kestrom::RNGType;

// Known answers from random_mt_known_answers.py, computed from the seeding and output rules alone.
TEST(RandomMT, KnownAnswers) {
  RandomMT g;
  std::vector<uint32_t> outs;
  // A Mersenne Twister works through 624 words at a time, so index 623 ends one block and 624
  // begins the next.
  for (int i = 0; i < 1000; ++i) outs.push_back(g.RandomInt());
  EXPECT_EQ(std::vector<uint32_t>(outs.begin(), outs.begin() + 5),
            (std::vector<uint32_t>{4154871527u, 1962922533u, 3656112118u, 3061139850u, 1262607784u}));
  // Across the first regeneration of the state.
  EXPECT_EQ(std::vector<uint32_t>(outs.begin() + 623, outs.begin() + 626),
            (std::vector<uint32_t>{729844935u, 4145343153u, 2752037505u}));
  EXPECT_EQ(outs[999], 199847961u);
  // A default generator reports seed 0, yet its stream is not that of RandomMT(0), whose first
  // output below is 489154492.
  EXPECT_EQ(g.seedValue(), 0u);

  RandomMT r;
  std::vector<int> range;
  // Both ends are included. The numbers fit an output read as a signed 32-bit value whose
  // magnitude is taken modulo the span: 4154871527 reads as -140095769, and modulo 10 that gives
  // 9.
  for (int i = 0; i < 10; ++i) range.push_back(r.RandomRange(0, 9));
  EXPECT_EQ(range, (std::vector<int>{9, 3, 8, 6, 4, 1, 2, 7, 8, 6}));
  RandomMT n;
  range.clear();
  for (int i = 0; i < 10; ++i) range.push_back(n.RandomRange(-5, 5));
  EXPECT_EQ(range, (std::vector<int>{-5, -5, 0, 0, 4, 5, 0, 0, 4, 5}));

  RandomMT seeded(12345), high((1ull << 32) + 12345);
  EXPECT_EQ(seeded.RandomInt(), 1221581008u);
  EXPECT_EQ(high.RandomInt(), 1221581008u);  // only the low 32 bits matter
  EXPECT_EQ(seeded.seedValue(), 12345u);
  RandomMT zero(0), one(1);
  EXPECT_EQ(zero.RandomInt(), 489154492u);
  EXPECT_EQ(one.RandomInt(), 489154492u);
  // 700 draws run past one block of 624, so the whole states agree and not just the first outputs.
  for (int i = 0; i < 700; ++i) ASSERT_EQ(zero.RandomInt(), one.RandomInt());

  RandomMT coins, dice;
  std::vector<int> flips, rolls;
  for (int i = 0; i < 10; ++i) flips.push_back(coins.HeadsOrTails());
  EXPECT_EQ(flips, (std::vector<int>{-1, 1, 0, 0, 0, -1, 0, -1, 0, 0}));
  // Each roll adds up three six-sided dice; the first three outputs give 6, 4 and 1, which make
  // 11.
  for (int i = 0; i < 5; ++i) rolls.push_back(dice.RollDice(6, 3));
  EXPECT_EQ(rolls, (std::vector<int>{11, 14, 10, 9, 8}));
}

TEST(RandomMT, EdgeRanges) {
  RandomMT g;
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(g.RandomRange(5, 5), 5);
    EXPECT_EQ(g.RandomRange(0, -1), 0);  // empty: lo, no division by zero
    const int wide = g.RandomRange(INT32_MIN, INT32_MAX);
    (void)wide;  // a span of 2^32 is computed in 64 bits
    // Two twenty-sided dice, so the sum lies between 2 and 40.
    const int d = g.D20(2);
    EXPECT_GE(d, 2);
    EXPECT_LE(d, 40);
  }
  // Zero or a negative number of dice adds up to 0.
  EXPECT_EQ(g.RollDice(6, 0), 0);
  EXPECT_EQ(g.D6(-1), 0);
}

TEST(RNG, DrawsOnePositionPerReelFromEitherSource) {
  auto strip = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4, 5, 6, 7});
  auto single = std::make_shared<std::vector<int>>(std::vector<int>{3});
  auto empty = std::make_shared<std::vector<int>>();
  for (RNGType type : {RNGType::EngineRandom, RNGType::MersenneTwister}) {
    RNG rng(type, {ReelData(strip), ReelData(single), ReelData(empty), ReelData()});
    EXPECT_EQ(rng.GetRandSymbols(), (std::vector<int>{0, 0, 0, 0}));  // before the first draw
    std::vector<int> seen(7, 0);
    // With 400 draws over seven positions, a position that is never seen points to a faulty range
    // and not to bad luck.
    for (int i = 0; i < 400; ++i) {
      rng.Update();
      const auto& p = rng.GetRandSymbols();
      ASSERT_GE(p[0], 0);
      ASSERT_LT(p[0], 7);
      ++seen[static_cast<size_t>(p[0])];
      EXPECT_EQ(p[1], 0);
      EXPECT_EQ(p[2], 0);  // empty strips do not crash either source
      EXPECT_EQ(p[3], 0);
    }
    for (int count : seen) EXPECT_GT(count, 0);
    // A strip that grows is drawn over at its new length.
    single->push_back(9);
    bool sawOne = false;
    // Each draw now has two outcomes, so missing position 1 a hundred times in a row is
    // practically impossible.
    for (int i = 0; i < 100 && !sawOne; ++i) {
      rng.Update();
      sawOne = rng.GetRandSymbols()[1] == 1;
    }
    EXPECT_TRUE(sawOne);
    // Both sources use the same strip object, so it goes back to one entry for the next pass.
    single->pop_back();
  }
}

TEST(RNG, MersenneGeneratorsRestartTheSameSequence) {
  auto a = std::make_shared<std::vector<int>>(std::vector<int>(10, 0));
  auto b = std::make_shared<std::vector<int>>(std::vector<int>(17, 0));
  RNG first(RNGType::MersenneTwister, {ReelData(a), ReelData(b)});
  std::vector<int> firstSeq;
  for (int i = 0; i < 20; ++i) {
    first.Update();
    firstSeq.insert(firstSeq.end(), first.randSymb.begin(), first.randSymb.end());
  }
  eng::Random::Range(0, 100);  // time passes, other draws happen
  RNG second(RNGType::MersenneTwister, {ReelData(a), ReelData(b)});
  std::vector<int> secondSeq;
  for (int i = 0; i < 20; ++i) {
    second.Update();
    secondSeq.insert(secondSeq.end(), second.randSymb.begin(), second.randSymb.end());
  }
  EXPECT_EQ(firstSeq, secondSeq);
  // The first draw is RandomRange(0, 9): 9, then RandomRange(0, 16) of the second output.
  EXPECT_EQ(firstSeq[0], 9);
}

}  // namespace
