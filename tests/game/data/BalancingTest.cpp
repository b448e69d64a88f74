/*
 * Checks the balance formulas for floors, attack, block health, coins, prices and caps against
 * worked numbers. Each table row fills the configuration, takes a player record, lets an optional
 * setup change either, then computes one value and compares it as text. The single tests after the
 * table cover what one number cannot show: warnings, upgrades that are not for sale, the starter
 * discount, the attack fixed at stage start, and unlocks. Balancing's static calls take no record
 * or configuration, so both must be in place before a formula is called.
 */
#include "engine/time/NumberFormat.h"
#include "game/boot/GameRoot.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/Conditions.h"
#include "tests/game/core/PlayerDataTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using player_test::FillConfig;
using player_test::FillStarRewards;

// The designers' values that the worked numbers of the formulas use.
const std::map<std::string, std::string> kFullConfig = {
    {"Balance_Base_Attack", "100"},
    {"Balance_Base_Coin_Per_Hit", "10"},
    {"Balance_Coin_Rate", "0.01"},
    {"Balance_Stage_HP_Multiplier", "50"},
    {"Balance_Floor_HP_Growth_Rate", "0.0983"},
    {"Balance_Base_Attack_Growth_Flat", "50"},
    {"Balance_Base_Attack_Growth_Per_Stage", "10"},
    {"Balance_Card_Attack_Multiplier", "1.0"},
    {"Balance_Unlimited_Attack_Multiplier", "1.5"},
    {"Balance_Card_Cost_Flat", "500"},
    {"Balance_Card_Cost_Per_Attack", "10"},
    {"Balance_Card_Cost_Growth_Rate", "0.15"},
    {"Balance_Starter_Discount_Enabled", "false"},
    {"Balance_Starter_Discount_Multiplier", "0.5"},
    {"Balance_Card_Multipliers_Enabled", "false"},
    {"Balance_Card_Multipliers", "[1.0,1.0,1.0,1.0]"},
    {"Balance_Unlimited_Cost_Flat", "2000"},
    {"Balance_Unlimited_Cost_Per_Attack", "30"},
    {"Balance_Unlimited_Cost_Growth_Rate", "0.15"},
    {"Balance_Unlimited_Penalty_Enabled", "false"},
    {"Balance_Unlimited_Penalty_Sigma", "0.01"},
    {"Balance_Stage_Start_Floor_Count", "10"},
    {"Balance_Stage_Floor_Increment", "5"},
    {"Balance_Stage_Max_Floor_Count", "50"},
    {"Default_Dice_Recharge_Count", "1"},
    {"Default_Shield_Max_Count", "3"},
};

// Brings the four drill parts to level 5, which IsUnlimitedUpgradeUnlocked asks of all four.
// Without it GetUnlimitedUpgradeCost answers NOT_FOR_SALE_COST, so rows that price an unlimited
// upgrade need this step.
void MaxAllCards(UserData& u) {
  for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill})
    u.DrillRecord.UpgradeMap[part] = 5;
}

// One row of the table. Its functions are only stored when the table is built; they run inside the
// test body, once configuration and record exist.
struct Case {
  const char* name;
  // False loads no keys at all, so the row shows the fallbacks in the code. A Config step in the
  // setup overrides this choice, because it fills the full set again.
  bool fullConfig;
  // May be null; the row then uses the record just as UseRecord gives it.
  std::function<void(UserData&)> setup;
  std::function<LargeNumber()> compute;
  // The value to one decimal.
  const char* expected;
};

class BalancingFormula : public player_test::PlayerDataTest, public ::testing::WithParamInterface<Case> {};

TEST_P(BalancingFormula, GivesTheWorkedNumber) {
  const Case& c = GetParam();
  FillConfig(c.fullConfig ? kFullConfig : std::map<std::string, std::string>{});
  UserData& record = UseRecord();
  if (c.setup) c.setup(record);
  // Text with one decimal hides smaller rounding noise: card level 3 costs 1500 x 1.15^3 =
  // 2281.3125 and is expected as 2281.3.
  EXPECT_EQ(eng::FormatNumber(c.compute().ToDouble(), "F1"), c.expected);
}

auto Stage(int stage) {
  return [stage](UserData& u) { u.StageRecord.Stage = stage; };
}
// Stage 8 gives 10 + 7 x 5 = 45 floors; stage 9 just reaches the cap with 10 + 8 x 5 = 50. Without
// configuration stage 5 stays at 10, since a missing increment adds nothing.
auto Floors = [] { return LargeNumber(Balancing::GetCurrentStageFloorCount()); };
// Stage 3 with base 10 gives 10 x 1.42 x 2.25 = 31.95, so 32. Two rows hit a half: base 50 at
// stage 2 is 106.5 and drops to 106, base 25 at stage 1 is 35.5 and rises to 36. Base 2.5 gives 0
// here, although GetCoinPerBlockHit pays 2.5 for it.
auto Unit = [] { return Balancing::GetCoinAmountFromMultiplier(1); };
// Level 2 depends on the single-precision rate: 1500 x 1.3225 would be 1983.75, but 1.15 as a
// float lies slightly lower, so the price falls just under the half and prints as 1983.7. Without
// configuration the rate is missing and level 4 costs 1500, like level 0.
auto CardCost(int level) {
  return [level] { return Balancing::GetCardUpgradeCost(static_cast<int>(E_DrillParts::Body), level); };
}
// Runs the steps in the given order. They are called without a null check, so a null step would
// throw.
auto Setups(std::vector<std::function<void(UserData&)>> steps) {
  return [steps](UserData& u) {
    for (const auto& s : steps) s(u);
  };
}
// Each call starts again from kFullConfig with one value changed, so of two Config steps in one
// setup only the later change would remain.
auto Config(std::string key, std::string value) {
  return [key, value](UserData&) {
    auto values = kFullConfig;
    values[key] = value;
    FillConfig(values);
  };
}
// In this table, rows that start with 1 count for the record and rows that start with a higher
// number do not: DiceCap is 30 + 5 = 35, without the 100 of the row that starts with 9. The gold
// block likewise gets 10 + 7 = 17, without the 50.
auto Stars(std::vector<std::tuple<int, std::string, int>> rows) {
  return [rows](UserData&) { FillStarRewards(rows); };
}
// For hit coins the multiplier scales base and bonus but not the share from damage: the dice block
// gives (10 + 3) x 2 + 100 x 0.01 = 27, not 28. The gold block's bonus of 7 stays out of that sum.
auto Multiplier(int m) {
  return [m](UserData& u) { u.DiceResultMultiplier = m; };
}

// The raid rows are whole multiples of the unit 14: 140 is 10 units, 1680 is 120, and 840 is 60
// with the roll multiplier 2. In UnlimitedPenalty two upgrades are already bought, which alone
// would cost 5000 x 1.3225 = 6612.5; the rest up to 6844.5 comes from the penalty.
INSTANTIATE_TEST_SUITE_P(
    Table, BalancingFormula,
    ::testing::Values(
        // Floors per stage: 10, +5 a stage, at most 50.
        Case{"FloorsStage1", true, Stage(1), Floors, "10.0"}, Case{"FloorsStage2", true, Stage(2), Floors, "15.0"},
        Case{"FloorsStage8", true, Stage(8), Floors, "45.0"}, Case{"FloorsStage9", true, Stage(9), Floors, "50.0"},
        // Attack: base 100; a card upgrade at stage s adds 50 + 10 s, an unlimited one 50 + 15 s.
        Case{"AttackFourCardsAtStage1", true, [](UserData& u) { u.DrillRecord.CardUpgradesPerStage[1] = 4; },
             [] { return Balancing::GetDrillAtk(); }, "340.0"},
        Case{"AttackUnlimitedAtStage2", true,
             [](UserData& u) {
               // The factor 1.5 applies to the per-stage part only: 100 + 50 + 10 x 2 x 1.5 = 180.
               // The map goes from stage to number bought.
               u.StageRecord.UnlimitedUpgradesPerStage[2] = 1;
               u.DrillRecord.CardUpgradesPerStage[3] = 0;
             },
             [] { return Balancing::GetDrillAtk(); }, "180.0"},
        Case{"DamageTimesRollMultiplier", true,
             Setups({Multiplier(2), [](UserData& u) { u.DrillRecord.CardUpgradesPerStage[1] = 4; }}),
             [] { return Balancing::GetDrillDamage(); }, "680.0"},
        // Block health: start attack x 50 x 1.0983^floor.
        Case{"HealthFirstFloor", true, nullptr, [] { return Balancing::GetGroundMaxHp(0); }, "5000.0"},
        Case{"HealthSecondFloor", true, nullptr, [] { return Balancing::GetGroundMaxHp(1); }, "5491.5"},
        // The stage coin unit: base x 1.42 x 1.5^(stage - 1), halves to the even neighbour.
        Case{"UnitBase10Stage1", true, Stage(1), Unit, "14.0"}, Case{"UnitBase10Stage2", true, Stage(2), Unit, "21.0"},
        Case{"UnitBase10Stage3", true, Stage(3), Unit, "32.0"}, Case{"UnitBase10Stage4", true, Stage(4), Unit, "48.0"},
        Case{"UnitBase50Stage1", true, Config("Balance_Base_Coin_Per_Hit", "50"), Unit, "71.0"},
        Case{"UnitBase50Stage2", true, Setups({Stage(2), Config("Balance_Base_Coin_Per_Hit", "50")}), Unit, "106.0"},
        Case{"UnitBase25Stage1", true, Config("Balance_Base_Coin_Per_Hit", "25"), Unit, "36.0"},
        Case{"UnitOfAFractionalBaseIsZero", true, Config("Balance_Base_Coin_Per_Hit", "2.5"), Unit, "0.0"},
        Case{"HitCoinsOfAFractionalBase", true, Config("Balance_Base_Coin_Per_Hit", "2.5"),
             [] { return Balancing::GetCoinPerBlockHit(E_GroundType::Normal, 0); }, "2.5"},
        // Hit coins: (base + bonuses) x multiplier + damage x rate.
        Case{"HitCoinsNormal", true, nullptr, [] { return Balancing::GetCoinPerBlockHit(E_GroundType::Normal, 100); },
             "11.0"},
        Case{"HitCoinsDiceBlockDoubled", true,
             Setups({Multiplier(2), Stars({{1, "Inc_DiceBlockAttackReward", 3}, {1, "Inc_GoldBlockAttackReward", 7}})}),
             [] { return Balancing::GetCoinPerBlockHit(E_GroundType::Dice, 100); }, "27.0"},
        Case{"HitCoinsGoldBlock", true, Stars({{1, "Inc_GoldBlockAttackReward", 7}, {2, "Inc_BlockAttackReward", 50}}),
             [] { return Balancing::GetCoinPerBlockHit(E_GroundType::Treasure, 0); }, "17.0"},
        Case{"BreakCoins", true, Stars({{1, "Inc_BlockDestroyReward", 2}}),
             [] { return Balancing::GetCoinPerBlockDestroy(2500); }, "63.0"},
        // Card costs: (500 + 100 x 10) x 1.15^level (1.15 in single precision).
        Case{"CardLevel0", true, nullptr, CardCost(0), "1500.0"},
        Case{"CardLevel1", true, nullptr, CardCost(1), "1725.0"},
        Case{"CardLevel2", true, nullptr, CardCost(2), "1983.7"},
        Case{"CardLevel3", true, nullptr, CardCost(3), "2281.3"},
        Case{"CardLevel4", true, nullptr, CardCost(4), "2623.5"},
        // Unlimited upgrades: (2000 + 100 x 30) x 1.15^bought-this-stage.
        Case{"UnlimitedFirst", true, MaxAllCards, [] { return Balancing::GetUnlimitedUpgradeCost(); }, "5000.0"},
        Case{"UnlimitedSecond", true, Setups({MaxAllCards, [](UserData& u) { u.StageRecord.UnlimitedThisStage = 1; }}),
             [] { return Balancing::GetUnlimitedUpgradeCost(); }, "5750.0"},
        Case{"UnlimitedPenalty", true,
             Setups({MaxAllCards, Config("Balance_Unlimited_Penalty_Enabled", "true"),
                     [](UserData& u) { u.StageRecord.UnlimitedThisStage = 2; }}),
             [] { return Balancing::GetUnlimitedUpgradeCost(); }, "6844.5"},
        Case{"UnlimitedEffectStage3", true, Stage(3), [] { return Balancing::GetUnlimitedUpgradeEffect(); }, "95.0"},
        // Raid coins in stage units (14 at stage 1).
        Case{"StealNothingPaysTheFloor", true, nullptr, [] { return Balancing::GetStealPlayerRewardAmount(false, 0); },
             "140.0"},
        Case{"StealAllWonThreeFloors", true, nullptr, [] { return Balancing::GetStealPlayerRewardAmount(true, 3); },
             "1680.0"},
        Case{"StealAllWonWithJackpotHeist", true,
             [](UserData& u) {
               // The boost counts through its end date; while it runs, the steal reward doubles
               // from 1680 to 3360.
               u.BoosterRecordMap[E_BoostType::Boost_JackpotHeist].EndDate = eng::DateTime(2030, 1, 1);
             },
             [] { return Balancing::GetStealPlayerRewardAmount(true, 3); }, "3360.0"},
        Case{"AttackWon", true, Multiplier(2), [] { return Balancing::GetAttackPlayerRewardAmount(true); }, "840.0"},
        Case{"AttackLostWithBonuses", true, Stars({{1, "Inc_ShutdownReward", 3}, {1, "Inc_ShieldBreakReward", 2}}),
             [] { return Balancing::GetAttackPlayerRewardAmount(false); }, "252.0"},
        Case{"AttackEventItems", true, Multiplier(2),
             [] { return LargeNumber(Balancing::GetAttackEventItemCount(true)); }, "20.0"},
        Case{"StealEventItems", true, nullptr, [] { return LargeNumber(Balancing::GetStealEventItemCount(3)); },
             "20.0"},
        // Caps plus star bonuses.
        Case{"DiceCap", true, Stars({{1, "Inc_MaxDice", 5}, {9, "Inc_MaxDice", 100}}),
             [] { return LargeNumber(Balancing::GetMaxDiceCount()); }, "35.0"},
        Case{"Recharge", true, Stars({{1, "Inc_RechargeDice", 1}}),
             [] { return LargeNumber(Balancing::GetRechargeDiceCount()); }, "2.0"},
        Case{"RechargeBelowOneReadsAsOne", true, Config("Default_Dice_Recharge_Count", "0"),
             [] { return LargeNumber(Balancing::GetRechargeDiceCount()); }, "1.0"},
        Case{"ShieldCap", true, Stars({{1, "Inc_MaxShield", 2}}),
             [] { return LargeNumber(Balancing::GetMaxShieldCount()); }, "5.0"},
        // An empty configuration: the code defaults; a missing growth key means no growth.
        Case{"EmptyFloorsStage5", false, Stage(5), Floors, "10.0"},
        Case{"EmptyAttack", false, nullptr, [] { return Balancing::GetDrillAtk(); }, "100.0"},
        Case{"EmptyHealthFourthFloor", false, nullptr, [] { return Balancing::GetGroundMaxHp(3); }, "5000.0"},
        Case{"EmptyHitCoinsAreTheBonus", false, Stars({{1, "Inc_BlockAttackReward", 2}}),
             [] { return Balancing::GetCoinPerBlockHit(E_GroundType::Normal, 1000); }, "2.0"},
        Case{"EmptyUnit", false, nullptr, Unit, "0.0"},
        Case{"EmptyRaidCoins", false, nullptr, [] { return Balancing::GetStealPlayerRewardAmount(true, 3); }, "0.0"},
        Case{"EmptyCardLevel0", false, nullptr, CardCost(0), "1500.0"},
        Case{"EmptyCardLevel4", false, nullptr, CardCost(4), "1500.0"},
        Case{"EmptyUnlimitedThird", false,
             Setups({MaxAllCards, [](UserData& u) { u.StageRecord.UnlimitedThisStage = 2; }}),
             [] { return Balancing::GetUnlimitedUpgradeCost(); }, "5000.0"},
        Case{"EmptyDiceCap", false, nullptr, [] { return LargeNumber(Balancing::GetMaxDiceCount()); }, "30.0"},
        Case{"EmptyRecharge", false, nullptr, [] { return LargeNumber(Balancing::GetRechargeDiceCount()); }, "1.0"},
        Case{"EmptyShieldCap", false, nullptr, [] { return LargeNumber(Balancing::GetMaxShieldCount()); }, "3.0"}),
    [](const auto& test) { return std::string(test.param.name); });

class BalancingTest : public player_test::PlayerDataTest {};

// The whole list is compared, so a missing, repeated or reordered warning fails the test.
// GetDrillAtk reads the growth and multiplier keys even though this record has no upgrades that
// would use them.
TEST_F(BalancingTest, AnEmptyConfigurationWarnsForEveryReplacedKeyInReadingOrder) {
  FillConfig({});
  UseRecord();
  Balancing::GetDrillAtk();
  EXPECT_EQ(logs.Texts(eng::LogLevel::Warning),
            (std::vector<std::string>{
                "[Balancing] Balance_Base_Attack is not set in Config. Using default value 100.",
                "[Balancing] Balance_Base_Attack_Growth_Flat is not set in Config. Using default value 50.",
                "[Balancing] Balance_Base_Attack_Growth_Per_Stage is not set in Config. Using default value 10.",
                "[Balancing] Balance_Card_Attack_Multiplier is not set in Config. Using default value 1.0.",
                "[Balancing] Balance_Unlimited_Attack_Multiplier is not set in Config. Using default value 1.5.",
            }));
  logs.lines.clear();
  // The floor increment is missing as well but gives no warning, because a missing growth key is
  // accepted as no growth.
  Balancing::GetCurrentStageFloorCount();
  EXPECT_EQ(
      logs.Texts(eng::LogLevel::Warning),
      (std::vector<std::string>{"[Balancing] Balance_Stage_Start_Floor_Count is not set. Using default value 10.",
                                "[Balancing] Balance_Stage_Max_Floor_Count is not set. Using default value 50."}));
}

// Negative is not the same as missing: a missing growth rate means no growth, while a negative one
// is replaced by the code default with a warning. The results therefore match the full
// configuration.
TEST_F(BalancingTest, NegativeGrowthRatesBringInTheDefaults) {
  auto values = kFullConfig;
  values["Balance_Floor_HP_Growth_Rate"] = "-1";
  values["Balance_Card_Cost_Growth_Rate"] = "-1";
  values["Balance_Stage_Floor_Increment"] = "-2";
  values["Default_Dice_Recharge_Count"] = "-3";
  FillConfig(values);
  UserData& u = UseRecord();
  u.StageRecord.Stage = 2;
  EXPECT_EQ(Balancing::GetCurrentStageFloorCount(), 15);
  EXPECT_EQ(eng::FormatNumber(Balancing::GetGroundMaxHp(1).ToDouble(), "F1"), "5491.5");
  EXPECT_EQ(eng::FormatNumber(Balancing::GetCardUpgradeCost(0, 1).ToDouble(), "F1"), "1725.0");
  EXPECT_EQ(Balancing::GetRechargeDiceCount(), 1);
  EXPECT_TRUE(logs.HasWarning("Balance_Floor_HP_Growth_Rate is not set in Config. Using default value 0.0983."));
  EXPECT_TRUE(logs.HasWarning("Balance_Stage_Floor_Increment is not set. Using default value 5."));
  EXPECT_TRUE(logs.HasWarning("Default_Dice_Recharge_Count is -3, below 1. Using 1."));
}

// With an empty configuration, a replaced key would show up as a warning, so the empty warning
// list tells that these calls return before pricing anything. Level 5 is the last card level,
// hence 5 and 9 give the same constant, the largest finite float.
TEST_F(BalancingTest, WhatCannotBeBoughtCostsTheLargestFloatWithoutReadingAnything) {
  FillConfig({});
  UserData& u = UseRecord();
  EXPECT_EQ(Balancing::GetCardUpgradeCost(0, 5), LargeNumber(3.4028234663852886e38));
  EXPECT_EQ(Balancing::GetCardUpgradeCost(0, 9), LargeNumber(Balancing::NOT_FOR_SALE_COST));
  EXPECT_EQ(Balancing::GetUnlimitedUpgradeCost(), LargeNumber(Balancing::NOT_FOR_SALE_COST));
  EXPECT_TRUE(logs.Texts(eng::LogLevel::Warning).empty());
  // Drill has no entry here. A part without an entry counts as unfinished and keeps the unlimited
  // upgrades locked.
  u.DrillRecord.UpgradeMap = {{E_DrillParts::Body, 5}, {E_DrillParts::Booster, 5}, {E_DrillParts::Core, 5}};
  EXPECT_FALSE(Balancing::IsUnlimitedUpgradeUnlocked());
  u.DrillRecord.UpgradeMap[E_DrillParts::Drill] = 5;
  EXPECT_TRUE(Balancing::IsUnlimitedUpgradeUnlocked());
}

// While no starter card is recorded, each of the four cards is offered at half price, (500 + 1000)
// x 0.5 = 750. Once StarterCard is set, the discount belongs to that card alone.
TEST_F(BalancingTest, TheStarterDiscountStaysWithTheFirstCardUpgraded) {
  auto values = kFullConfig;
  values["Balance_Starter_Discount_Enabled"] = "true";
  FillConfig(values);
  UserData& u = UseRecord();
  for (int card = 0; card < 4; ++card) EXPECT_FLOAT_EQ(Balancing::GetCardCostMultiplier(card), 0.5f) << card;
  EXPECT_EQ(Balancing::GetCardUpgradeCost(0, 0), LargeNumber(750));
  u.StageRecord.StarterCard = E_DrillParts::Core;
  EXPECT_FLOAT_EQ(Balancing::GetCardCostMultiplier(static_cast<int>(E_DrillParts::Core)), 0.5f);
  EXPECT_FLOAT_EQ(Balancing::GetCardCostMultiplier(static_cast<int>(E_DrillParts::Body)), 1.0f);

  values["Balance_Card_Multipliers_Enabled"] = "true";
  values["Balance_Card_Multipliers"] = "[2.0, 3.0]";
  FillConfig(values);
  EXPECT_FLOAT_EQ(Balancing::GetCardCostMultiplier(1), 3.0f);
  // Core has index 2, past the end of the two-entry list, so its list factor falls back to 1.0 and
  // only the discount, still enabled in values, remains.
  EXPECT_FLOAT_EQ(Balancing::GetCardCostMultiplier(static_cast<int>(E_DrillParts::Core)), 0.5f);
  EXPECT_TRUE(logs.HasWarning("[Balancing] Card multiplier not found for card index 2. Using default 1.0"));
}

// StageStartAtk is the attack that health and prices are built on for the whole stage. Zero means
// not fixed yet, and only then is the current attack stored.
TEST_F(BalancingTest, TheStageKeepsTheAttackItStartedWith) {
  FillConfig(kFullConfig);
  UserData& u = UseRecord();
  EXPECT_TRUE(u.StageRecord.StageStartAtk.IsZero());
  Balancing::InitializeStageStart();
  EXPECT_EQ(u.StageRecord.StageStartAtk, LargeNumber(100));
  // Upgrades bought during the stage raise the damage but not the health or the prices.
  u.DrillRecord.CardUpgradesPerStage[1] = 2;
  EXPECT_EQ(Balancing::GetDrillDamage(), LargeNumber(220));
  EXPECT_EQ(Balancing::GetGroundMaxHp(0), LargeNumber(5000));
  EXPECT_EQ(Balancing::GetCardUpgradeCost(0, 0), LargeNumber(1500));
  // The current attack is 220 by now, but a value already set must survive a second call, or
  // health and prices would jump in mid-stage.
  Balancing::InitializeStageStart();
  EXPECT_EQ(u.StageRecord.StageStartAtk, LargeNumber(100));
  // After a stage advance the next read fixes the new attack.
  u.StageRecord.StageStartAtk = LargeNumber::Zero();
  EXPECT_EQ(Balancing::GetStageStartAtk(), LargeNumber(220));
}

// A single completed tutorial step opens the booster, the events and the roll multiplier together.
TEST_F(BalancingTest, EveryUnlockWaitsForTheEndOfTheOnboarding) {
  UserData& u = UseRecord();
  EXPECT_FALSE(Balancing::IsBoosterUnlock());
  EXPECT_FALSE(Conditions::IsEventUnlocked());
  u.TutorialProgress.CompletedSteps.insert(E_TutorialStep::Onboarding_Complete);
  EXPECT_TRUE(Balancing::IsBoosterUnlock());
  EXPECT_TRUE(Conditions::IsBoosterUnlock());
  EXPECT_TRUE(Conditions::IsEventUnlocked());
  EXPECT_TRUE(Conditions::IsRollDiceMultUnlock());
}

}  // namespace
