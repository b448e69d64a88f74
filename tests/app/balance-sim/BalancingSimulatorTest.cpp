#include "app/balance-sim/BalancingSimulator.h"
#include "app/balance-sim/ResultReport.h"

#include <gtest/gtest.h>

namespace {

using namespace BalancingTool;

// Two floors of 100 health at a start attack of 10; two one-level cards at 60 coins; each card
// adds 5 + 1 x 1 x 5 = 10 attack, an unlimited upgrade 5 + 1 x 1 x 10 = 15 for 100 coins.
//  floor 1: 100 / 10 hits x (5 + 10 x 0.5) = 100 coins; card 0 for 60 -> 40 coins, attack 20
//  floor 2: 100 / 20 hits x (5 + 20 x 0.5) = 75 -> 115 coins; card 1 for 60 -> 55, attack 30;
//           the unlimited upgrade (100) is out of reach.
BalancingParameters OneStage() {
  BalancingParameters p;
  p.totalStages = 1;
  p.stageStartFloorCount = 2;
  p.stageMaxFloorCount = 10;
  p.baseAttack = 10;
  p.baseHpMultiplier = 10;
  p.baseCoinPerHit = 5;
  p.coinRate = 0.5f;
  p.cardCount = 2;
  p.maxLevelPerCard = 1;
  p.cardCostFlat = 50;
  p.cardCostPerAttack = 1;
  p.baseAttackGrowthFlat = 5;
  p.baseAttackGrowthPerStage = 1;
  p.cardAttackMultiplier = 5;
  p.unlimitedAttackMultiplier = 10;
  p.unlimitedCostFlat = 100;
  return p;
}

TEST(BalancingSimulatorTest, OneStageByHand) {
  const SimulationResult r = BalancingSimulator(OneStage()).Simulate();
  ASSERT_EQ(r.stageResults.size(), 1u);
  const StageResult& s = r.stageResults[0];
  EXPECT_EQ(s.stage, 1);
  EXPECT_FLOAT_EQ(s.stageBaseHp, 100);
  EXPECT_FLOAT_EQ(s.finalFloorHp, 100);
  EXPECT_FLOAT_EQ(s.earnedCoins, 175);
  EXPECT_FLOAT_EQ(s.totalCoins, 55);
  EXPECT_EQ(s.cardLevels, (std::vector<int>{1, 1}));
  EXPECT_EQ(s.totalCardUpgrades, 2);
  EXPECT_EQ(s.cardUpgradesThisStage, 2);
  EXPECT_EQ(s.unlimitedUpgrades, 0);
  EXPECT_FLOAT_EQ(s.attack, 30);
  EXPECT_FLOAT_EQ(s.nextCardUpgradeCost, 80);        // 50 + 1 x 30
  EXPECT_FLOAT_EQ(s.nextUnlimitedUpgradeCost, 100);  // 100 + 0 x 30
  EXPECT_FLOAT_EQ(s.nextUpgradeCost, 80);
  EXPECT_EQ(r.totalStages, 1);
  EXPECT_EQ(r.totalUpgrades, 2);
  EXPECT_FLOAT_EQ(r.finalAttack, 30);
  EXPECT_FLOAT_EQ(r.remainingCoins, 55);
  EXPECT_FLOAT_EQ(r.totalEarnedCoins, 175);
  EXPECT_EQ(ResultReport::Csv(r).substr(ResultReport::Csv(r).find('\n') + 1),
            "1,100,100,175,55,1/1,2,2,0,0,30,80,80,100\n");
}

TEST(BalancingSimulatorTest, CoinsAndAttackCarryOverAndCardsStartAgain) {
  BalancingParameters p = OneStage();
  p.totalStages = 2;
  const SimulationResult r = BalancingSimulator(p).Simulate();
  ASSERT_EQ(r.stageResults.size(), 2u);
  const StageResult& s2 = r.stageResults[1];
  // Stage 2 starts at attack 30: 300 health per floor, cards cost 80 and add 5 + 2 x 5 = 15.
  //  floor 1: 300 / 30 x (5 + 15) = 200 -> 255; card 0 (80) -> 175, attack 45; card 1 (80) -> 95, 60;
  //           the unlimited upgrade costs 100: out of reach.
  //  floor 2: 300 / 60 x (5 + 30) = 175 -> 270; unlimited (100) -> 170, attack 60 + 5 + 2 x 10 = 85;
  //           the second unlimited upgrade costs 100 again (no growth): -> 70, attack 110.
  EXPECT_FLOAT_EQ(s2.stageBaseHp, 300);
  EXPECT_FLOAT_EQ(s2.earnedCoins, 375);
  EXPECT_EQ(s2.cardLevels, (std::vector<int>{1, 1}));
  EXPECT_EQ(s2.cardUpgradesThisStage, 2);
  EXPECT_EQ(s2.unlimitedThisStage, 2);
  EXPECT_EQ(s2.unlimitedUpgrades, 2);
  EXPECT_FLOAT_EQ(s2.attack, 110);
  EXPECT_FLOAT_EQ(s2.totalCoins, 70);
  EXPECT_EQ(r.totalUpgrades, 4);
  EXPECT_FLOAT_EQ(r.totalEarnedCoins, 550);
}

TEST(BalancingSimulatorTest, CostFormulas) {
  BalancingParameters p;
  p.maxLevelPerCard = 5;
  p.cardCostFlat = 500;
  p.cardCostPerAttack = 10;
  p.cardCostGrowth = 0.5f;
  p.useStarterDiscount = true;
  p.starterDiscountMultiplier = 0.5f;
  p.useCardMultipliers = true;
  p.cardCostMultipliers = {2.f};
  p.unlimitedCostFlat = 2000;
  p.unlimitedCostPerAttack = 30;
  p.unlimitedCostGrowth = 0.5f;
  p.useInfinitePenalty = true;
  p.infinitePenaltySigma = 0.5f;
  p.cardCount = 2;
  const BalancingSimulator sim(p);
  // (500 + 10 x 100) x 1.5^2 = 3375; card 0 also gets its multiplier 2.
  EXPECT_FLOAT_EQ(sim.CalculateCardUpgradeCost(1, 2, -1, 100), 3375 * 0.5f);  // no starter yet: discount
  EXPECT_FLOAT_EQ(sim.CalculateCardUpgradeCost(1, 2, 1, 100), 3375 * 0.5f);   // the starter card
  EXPECT_FLOAT_EQ(sim.CalculateCardUpgradeCost(1, 2, 0, 100), 3375);          // another card is the starter
  EXPECT_FLOAT_EQ(sim.CalculateCardUpgradeCost(0, 2, 1, 100), 3375 * 2);      // multiplier, no discount
  EXPECT_FLOAT_EQ(sim.CalculateCardUpgradeCost(1, 5, -1, 100), BalancingSimulator::NOT_FOR_SALE);
  // g = 0.5 + 0.5 x 2 = 1.5: (2000 + 3000) x 2.5^2.
  EXPECT_FLOAT_EQ(sim.CalculateUnlimitedUpgradeCost(100, 2), 5000 * 6.25f);
  EXPECT_FLOAT_EQ(sim.GetCheapestCardUpgradeCost({5, 5}, -1, 100), BalancingSimulator::NOT_FOR_SALE);
  EXPECT_FLOAT_EQ(sim.GetCheapestCardUpgradeCost({5, 0}, 0, 100), 1500);
  EXPECT_FLOAT_EQ(sim.GetCheapestUpgradeCost({5, 5}, -1, 100, 0), 5000);
  EXPECT_EQ(BalancingSimulator::GetTotalCardLevel({1, 2, 3}), 6);
}

TEST(BalancingSimulatorTest, FloorsPerStage) {
  BalancingParameters p;
  p.stageStartFloorCount = 10;
  p.stageFloorIncrement = 5;
  p.stageMaxFloorCount = 50;
  const BalancingSimulator sim(p);
  EXPECT_EQ(sim.GetFloorsForStage(1), 10);
  EXPECT_EQ(sim.GetFloorsForStage(8), 45);
  EXPECT_EQ(sim.GetFloorsForStage(9), 50);
  EXPECT_EQ(sim.GetFloorsForStage(1000000000), 50);  // no overflow on the way
}

TEST(BalancingSimulatorTest, EdgeCases) {
  {  // no floors: nothing earned or bought; the last floor's health uses exponent -1
    BalancingParameters p = OneStage();
    p.stageStartFloorCount = 0;
    p.hpGrowthRate = 1;
    const StageResult s = BalancingSimulator(p).Simulate().stageResults.at(0);
    EXPECT_EQ(s.earnedCoins, 0);
    EXPECT_EQ(s.totalCardUpgrades, 0);
    EXPECT_FLOAT_EQ(s.finalFloorHp, 50);
  }
  {  // without cards every purchase is an unlimited upgrade
    BalancingParameters p = OneStage();
    p.cardCount = 0;
    p.unlimitedCostFlat = 40;
    const StageResult s = BalancingSimulator(p).Simulate().stageResults.at(0);
    EXPECT_TRUE(s.cardLevels.empty());
    EXPECT_GT(s.unlimitedThisStage, 0);
    EXPECT_EQ(s.totalCardUpgrades, 0);
    EXPECT_EQ(s.nextCardUpgradeCost, BalancingSimulator::NOT_FOR_SALE);
  }
  {  // a target above totalStages stops at totalStages; an empty run keeps every total at zero
    BalancingParameters p = OneStage();
    p.totalStages = 2;
    EXPECT_EQ(BalancingSimulator(p).SimulateUpToStage(5).stageResults.size(), 2u);
    const SimulationResult none = BalancingSimulator(p).SimulateUpToStage(0);
    EXPECT_TRUE(none.stageResults.empty());
    EXPECT_EQ(none.totalStages, 0);
    EXPECT_EQ(none.totalUpgrades, 0);
    EXPECT_EQ(none.finalAttack, 0);
    EXPECT_EQ(none.totalEarnedCoins, 0);
  }
}

TEST(BalancingSimulatorTest, PricesThatNeverGrowStopTheRunWithAnError) {
  BalancingParameters p = OneStage();
  p.cardCount = 0;
  p.unlimitedCostFlat = 0;  // free upgrades: the purchases would never end
  EXPECT_THROW(BalancingSimulator(p).Simulate(), std::runtime_error);
  p.cardCount = -1;
  EXPECT_THROW(BalancingSimulator{p}, std::invalid_argument);
}

}  // namespace
