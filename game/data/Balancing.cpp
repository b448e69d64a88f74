/*
 * Turns configuration values and player state into the game's numbers, keeping nothing between
 * calls except which player-value source is connected. Values arrive through ConfigHelper, while
 * the save record, bonuses and booster state arrive through one IBalancingPlayer held in an engine
 * service. Attack is the root of the scaling: GetDrillAtk sums the upgrades, GetStageStartAtk
 * freezes that sum in the record, and block health and upgrade prices follow the frozen value.
 * Rewards for raids and destroyed blocks also use a coin unit that grows with the stage.
 */
#include "game/data/Balancing.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Const.h"
#include "game/core/UserDataSystem.h"
#include "game/data/ConfigHelper.h"
#include "game/data/IBalancingPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using GameData::ConfigHelper;
using GameData::ConfigKey;

// The player values before the composition root connects its own.
class RecordOnlyPlayer final : public IBalancingPlayer {
 public:
  UserData& Record() override { return UserDataSystem::Current().GetUD(); }
  int BonusValue(E_AccountBonusType) override { return 0; }
  bool IsBoosterActive(E_BoostType) override { return false; }
  // Uses TryCurrent and checks userData, so asking before player data exists answers false.
  bool IsOnboardingComplete() override {
    const UserDataSystem* uds = UserDataSystem::TryCurrent();
    return uds && uds->userData &&
           uds->userData->TutorialProgress.CompletedSteps.count(E_TutorialStep::Onboarding_Complete);
  }
};

// The pointer starts with a RecordOnlyPlayer, and Connect swaps null for a new one, so Player()
// can dereference it without a check.
struct PlayerLink {
  explicit PlayerLink(eng::Engine&) {}
  std::shared_ptr<IBalancingPlayer> player = std::make_shared<RecordOnlyPlayer>();
};

IBalancingPlayer& Player() { return *eng::Engine::Get().Service<PlayerLink>().player; }
UserData& Record() { return Player().Record(); }
int Bonus(E_AccountBonusType type) { return Player().BonusValue(type); }

void WarnNotSet(ConfigKey key, const char* defaultText) {
  eng::Log::Warning("[Balancing] " + ConfigHelper::ConvertEnumToConfigKey(key) +
                    " is not set in Config. Using default value " + defaultText + ".");
}

// A number that must be above 0; otherwise the default, with the warning.
float PositiveFloat(ConfigKey key, float defaultValue, const char* defaultText) {
  const float value = ConfigHelper::GetValueAsFloat(key);
  // GetValueAsFloat gives 0 for a missing or unreadable value, so those cases take the default
  // path together with a configured 0 or a negative number.
  if (value > 0) return value;
  WarnNotSet(key, defaultText);
  return defaultValue;
}

// A whole number of the floor rules: above 0 (or 0 and above with allowZero), otherwise the
// default, with the warning.
int FloorRule(ConfigKey key, bool allowZero, int defaultValue) {
  const int value = ConfigHelper::GetValueAsInt(key);
  // With allowZero only a negative number brings in the default; a 0 is kept as a real setting.
  if (allowZero ? value >= 0 : value > 0) return value;
  eng::Log::Warning("[Balancing] {} is not set. Using default value {}.", ConfigHelper::ConvertEnumToConfigKey(key),
                    defaultValue);
  return defaultValue;
}

// The keys of the drill attack, read and checked in this order.
struct AttackKeys {
  float flat;
  float perStage;
  float cardMultiplier;
  float unlimitedMultiplier;
};

float BaseAttack() { return PositiveFloat(ConfigKey::Balance_Base_Attack, 100.f, "100"); }
float AttackFlat() { return PositiveFloat(ConfigKey::Balance_Base_Attack_Growth_Flat, 50.f, "50"); }
float AttackPerStage() { return PositiveFloat(ConfigKey::Balance_Base_Attack_Growth_Per_Stage, 10.f, "10"); }
float CardAttackMultiplier() { return PositiveFloat(ConfigKey::Balance_Card_Attack_Multiplier, 1.0f, "1.0"); }
float UnlimitedAttackMultiplier() { return PositiveFloat(ConfigKey::Balance_Unlimited_Attack_Multiplier, 1.5f, "1.5"); }

int DiceMultiplier() { return Record().DiceResultMultiplier; }

// Coins per hit as configured, never below 0.
LargeNumber BaseCoinPerHit() {
  const float value = ConfigHelper::GetValueAsFloat(ConfigKey::Balance_Base_Coin_Per_Hit);
  return LargeNumber(value < 0 ? 0.f : value);
}

// A 32-bit product of whole numbers, held at the 32-bit range.
int Product(std::int64_t a, std::int64_t b) {
  // Multiplying in 64 bits keeps the exact product of two int values, which is then clamped:
  // 2,000,000,000 x 2 gives 4,000,000,000 and returns 2,147,483,647 instead of wrapping.
  const std::int64_t value = a * b;
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void Balancing::Connect(std::shared_ptr<IBalancingPlayer> player) {
  // Passing null disconnects the current source and puts the record-only values back.
  eng::Engine::Get().Service<PlayerLink>().player = player ? std::move(player) : std::make_shared<RecordOnlyPlayer>();
}

// Tests the type of the current source, so the state after Connect(nullptr) also counts as not
// connected.
bool Balancing::IsConnected() { return dynamic_cast<RecordOnlyPlayer*>(&Player()) == nullptr; }

int Balancing::GetCurrentStageFloorCount() {
  const int start = FloorRule(ConfigKey::Balance_Stage_Start_Floor_Count, false, 10);
  const int increment = FloorRule(ConfigKey::Balance_Stage_Floor_Increment, true, 5);
  const int max = FloorRule(ConfigKey::Balance_Stage_Max_Floor_Count, false, 50);
  // The sum is built in 64 bits and capped before it is narrowed, so a large increment or stage
  // cannot wrap. With 10, 5 and 50, stage 3 has 10 + 5 x 2 = 20 floors, stage 9 reaches 50, and
  // stage 10 would have 55 but stays at 50.
  const std::int64_t floors =
      static_cast<std::int64_t>(start) + static_cast<std::int64_t>(increment) * (Record().StageRecord.Stage - 1);
  return static_cast<int>(std::min<std::int64_t>(floors, max));
}

LargeNumber Balancing::GetDrillAtk() {
  const float base = BaseAttack();
  // Braced initialisation evaluates from left to right, so any default warnings are logged in the
  // field order of AttackKeys.
  const AttackKeys keys{AttackFlat(), AttackPerStage(), CardAttackMultiplier(), UnlimitedAttackMultiplier()};
  const UserData& record = Record();
  LargeNumber attack(base);
  // Each entry maps a stage to the number of cards bought there, so an upgrade keeps the strength
  // of its purchase stage. With flat 50, per stage 10 and multiplier 1, two cards from stage 3 add
  // (50 + 1 x 30) x 2 = 160.
  for (const auto& [stage, count] : record.DrillRecord.CardUpgradesPerStage) {
    // A zero or negative count adds nothing and can never lower the attack.
    if (count < 1) continue;
    const float increment =
        (keys.flat + keys.cardMultiplier * (keys.perStage * static_cast<float>(stage))) * static_cast<float>(count);
    attack += LargeNumber(increment);
  }
  // Same sum with the unlimited multiplier, which scales only the stage part: at 1.5, two upgrades
  // from stage 3 add (50 + 1.5 x 30) x 2 = 190.
  for (const auto& [stage, count] : record.StageRecord.UnlimitedUpgradesPerStage) {
    if (count < 1) continue;
    const float increment = (keys.flat + keys.unlimitedMultiplier * (keys.perStage * static_cast<float>(stage))) *
                            static_cast<float>(count);
    attack += LargeNumber(increment);
  }
  return attack;
}

LargeNumber Balancing::GetDrillDamage() { return GetDrillAtk() * static_cast<double>(DiceMultiplier()); }

LargeNumber Balancing::GetStageStartAtk() {
  // This must stay a reference: the assignment below has to reach the save record, not a copy.
  // Zero marks "not set yet"; once filled, upgrades bought later leave the value alone, so prices
  // and health derived from it hold still.
  GameRecord& stage = Record().StageRecord;
  if (stage.StageStartAtk.IsZero()) {
    stage.StageStartAtk = GetDrillAtk();
  }
  return stage.StageStartAtk;
}

void Balancing::InitializeStageStart() {
  GameRecord& stage = Record().StageRecord;
  // Does nothing when a start attack is already there, so repeated calls are harmless to the
  // stored value.
  if (stage.StageStartAtk.IsZero()) stage.StageStartAtk = GetDrillAtk();
}

LargeNumber Balancing::GetGroundMaxHp(int localFloorIndex) {
  const float multiplier = PositiveFloat(ConfigKey::Balance_Stage_HP_Multiplier, 50.f, "50");
  float rate = ConfigHelper::GetValueAsFloat(ConfigKey::Balance_Floor_HP_Growth_Rate);
  // A rate of 0 is accepted and gives every floor the same health; only a negative one is
  // replaced.
  if (rate < 0) {
    WarnNotSet(ConfigKey::Balance_Floor_HP_Growth_Rate, "0.0983");
    rate = 0.0983f;
  }
  const float growth = 1.f + rate;
  // Health compounds per floor: with start attack 100, multiplier 50 and rate 0.0983, floor 0 has
  // 5000, floor 1 has 5491.5 and floor 2 about 6031. GetStageStartAtk may write to the record
  // here, so asking for health before the stage is set up fixes its start attack.
  const double health = GetStageStartAtk().ToDouble() * static_cast<double>(multiplier) *
                        std::pow(static_cast<double>(growth), localFloorIndex);
  return LargeNumber(health);
}

LargeNumber Balancing::GetCurrentFloorMaxHp() { return GetGroundMaxHp(Record().StageRecord.FloorIndex); }

LargeNumber Balancing::GetCoinPerBlockHit(E_GroundType type, const LargeNumber& damage) {
  LargeNumber coins = BaseCoinPerHit();
  // Bonuses join the base before the roll multiplier and are multiplied with it, while the damage
  // share is added afterwards. On a Dice block with base 5, bonuses 2 and 3, multiplier 2, damage
  // 100 and rate 0.1 the result is (5 + 2 + 3) x 2 + 10 = 30.
  coins += Bonus(E_AccountBonusType::Inc_BlockAttackReward);
  if (type == E_GroundType::Dice) coins += Bonus(E_AccountBonusType::Inc_DiceBlockAttackReward);
  if (type == E_GroundType::Treasure) coins += Bonus(E_AccountBonusType::Inc_GoldBlockAttackReward);
  coins *= static_cast<double>(DiceMultiplier());
  const float rate = ConfigHelper::GetValueAsFloat(ConfigKey::Balance_Coin_Rate);
  return coins + damage * static_cast<double>(rate);
}

LargeNumber Balancing::GetCoinPerBlockDestroy(const LargeNumber& damage) {
  LargeNumber coins = BaseCoinPerHit();
  // Unlike the flat hit bonuses, this one counts coin units, so its worth rises with the stage.
  coins += GetCoinAmountFromMultiplier(Bonus(E_AccountBonusType::Inc_BlockDestroyReward));
  coins *= static_cast<double>(DiceMultiplier());
  const float rate = ConfigHelper::GetValueAsFloat(ConfigKey::Balance_Coin_Rate);
  return coins + damage * static_cast<double>(rate);
}

LargeNumber Balancing::GetCoinAmountFromMultiplier(const LargeNumber& multiplier) {
  const int base = ConfigHelper::GetValueAsInt(ConfigKey::Balance_Base_Coin_Per_Hit);
  // Stages below 1 are priced like stage 1, which keeps the exponent from going negative.
  const int steps = std::max(0, Record().StageRecord.Stage - 1);
  // The unit grows by half per stage: with base 10, stage 1 gives 14.2, rounded to 14, and stage 3
  // gives 14.2 x 2.25 = 31.95, rounded to 32. A multiplier of 30 at stage 3 then pays 960.
  const double unit = static_cast<double>(base) * 1.42 * std::pow(1.5, steps);
  // Halves go to the even neighbour (the default rounding mode).
  const double rounded = std::nearbyint(unit);
  // The range is checked before the cast because converting a double outside the int range is
  // undefined behaviour; late stages can get there through the power.
  const int coinUnit = rounded >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                       : rounded <= static_cast<double>(std::numeric_limits<int>::min())
                           ? std::numeric_limits<int>::min()
                           : static_cast<int>(rounded);
  return LargeNumber(multiplier.ToDouble() * static_cast<double>(coinUnit));
}

LargeNumber Balancing::GetCardUpgradeCost(int card, int currentLevel) {
  // Levels 0 to 4 have a price; from level 5 on the card is not for sale.
  if (currentLevel > 4) return LargeNumber(NOT_FOR_SALE_COST);
  const float flat = PositiveFloat(ConfigKey::Balance_Card_Cost_Flat, 500.f, "500");
  const float perAttack = PositiveFloat(ConfigKey::Balance_Card_Cost_Per_Attack, 10.f, "10");
  const float rate = ConfigHelper::GetValueAsFloat(ConfigKey::Balance_Card_Cost_Growth_Rate);
  // A negative rate falls back to a factor of 1.15 without a warning.
  const float factor = rate < 0 ? 1.15f : 1.f + rate;
  // With flat 500, 10 per attack, start attack 100, factor 1.15 and card multiplier 1, level 2
  // costs (500 + 1000) x 1.15 x 1.15 = 1983.75.
  const double cost = (static_cast<double>(flat) + GetStageStartAtk().ToDouble() * static_cast<double>(perAttack)) *
                      std::pow(static_cast<double>(factor), currentLevel) *
                      static_cast<double>(GetCardCostMultiplier(card));
  return LargeNumber(cost);
}

float Balancing::GetCardCostMultiplier(int card) {
  float multiplier = 1.0f;
  if (ConfigHelper::GetValueAsBool(ConfigKey::Balance_Starter_Discount_Enabled)) {
    const int starter = static_cast<int>(Record().StageRecord.StarterCard);
    // A StarterCard of -1 gives the discount to every card; any other value limits it to the
    // matching card.
    if (starter == -1 || starter == card)
      multiplier = ConfigHelper::GetValueAsFloat(ConfigKey::Balance_Starter_Discount_Multiplier);
  }
  if (ConfigHelper::GetValueAsBool(ConfigKey::Balance_Card_Multipliers_Enabled)) {
    const std::vector<float> multipliers = ConfigHelper::GetValueAsListFloat(ConfigKey::Balance_Card_Multipliers);
    // The per-card factor multiplies whatever the discount left, so both can apply. An index
    // outside the list keeps the earlier value and logs.
    if (card >= 0 && static_cast<size_t>(card) < multipliers.size())
      multiplier *= multipliers[static_cast<size_t>(card)];
    else
      eng::Log::Warning("[Balancing] Card multiplier not found for card index {}. Using default 1.0", card);
  }
  return multiplier;
}

bool Balancing::IsUnlimitedUpgradeUnlocked() { return Record().DrillRecord.AreAllCardsMaxLevel(); }

LargeNumber Balancing::GetUnlimitedUpgradeCost() {
  if (!IsUnlimitedUpgradeUnlocked()) return LargeNumber(NOT_FOR_SALE_COST);
  const float flat = PositiveFloat(ConfigKey::Balance_Unlimited_Cost_Flat, 2000.f, "2000");
  const float perAttack = PositiveFloat(ConfigKey::Balance_Unlimited_Cost_Per_Attack, 30.f, "30");
  float growth = ConfigHelper::GetValueAsFloat(ConfigKey::Balance_Unlimited_Cost_Growth_Rate);
  if (growth < 0) growth = 0.15f;
  const int bought = Record().StageRecord.UnlimitedThisStage;
  // The penalty raises the growth rate itself with each purchase, on top of the exponent. With
  // growth 0.15, sigma 0.01 and 3 bought, the factor is 1.18; flat 2000, 30 per attack and start
  // attack 100 then cost 5000 x 1.18^3, about 8215.
  if (ConfigHelper::GetValueAsBool(ConfigKey::Balance_Unlimited_Penalty_Enabled))
    growth =
        growth + ConfigHelper::GetValueAsFloat(ConfigKey::Balance_Unlimited_Penalty_Sigma) * static_cast<float>(bought);
  const float factor = 1.f + growth;
  const double cost = (static_cast<double>(flat) + GetStageStartAtk().ToDouble() * static_cast<double>(perAttack)) *
                      std::pow(static_cast<double>(factor), bought);
  return LargeNumber(cost);
}

LargeNumber Balancing::GetUnlimitedUpgradeEffect() {
  const float flat = AttackFlat();
  const float perStage = AttackPerStage();
  const float multiplier = UnlimitedAttackMultiplier();
  // Must match the unlimited term in GetDrillAtk for a count of 1, or the announced gain differs
  // from the real one. At stage 3 with 50, 10 and 1.5 it is 50 + 30 x 1.5 = 95.
  const float effect = flat + (perStage * static_cast<float>(Record().StageRecord.Stage)) * multiplier;
  return LargeNumber(effect);
}

LargeNumber Balancing::GetAttackPlayerRewardAmount(bool success) {
  int units = 30 + Bonus(E_AccountBonusType::Inc_ShutdownReward);
  // Failure halves the shutdown bonus along with the base, dropping any fraction, but adds the
  // shield-break bonus whole: a shutdown bonus of 5 gives 35 / 2 = 17 plus that bonus.
  if (!success) units = units / 2 + Bonus(E_AccountBonusType::Inc_ShieldBreakReward);
  return GetCoinAmountFromMultiplier(Product(units, DiceMultiplier()));
}

LargeNumber Balancing::GetStealPlayerRewardAmount(bool allWin, int successCount) {
  int units = Product(successCount, 20 + Bonus(E_AccountBonusType::Inc_TreasureHeistReward));
  // The minimum of 10 covers a raid without successes and is applied before the all-win factor.
  // With no bonus, 3 successes give 60 units, 120 on an all-win and 240 with the booster active.
  units = std::max(units, 10);
  if (allWin) units = Product(units, Player().IsBoosterActive(E_BoostType::Boost_JackpotHeist) ? 4 : 2);
  return GetCoinAmountFromMultiplier(Product(units, DiceMultiplier()));
}

int Balancing::GetAttackEventItemCount(bool success) { return Product(DiceMultiplier(), success ? 10 : 5); }

int Balancing::GetStealEventItemCount(int successCount) {
  // Widened before the 5 is added, because Product may already sit at the int maximum. Zero
  // successes still earn 5 items; 3 earn 20, or 40 at a roll multiplier of 2.
  const std::int64_t items = static_cast<std::int64_t>(Product(5, successCount)) + 5;
  return Product(DiceMultiplier(), items);
}

int Balancing::GetMaxDiceCount() { return Const::MAX_DICE_COUNT + Bonus(E_AccountBonusType::Inc_MaxDice); }

int Balancing::GetRechargeDiceCount() {
  // The default covers a missing or unreadable value, and the check below covers a readable one
  // under 1, so the bonus is added to at least 1.
  int recharge = ConfigHelper::TryGetValueAsInt(ConfigKey::Default_Dice_Recharge_Count, 1);
  if (recharge < 1) {
    eng::Log::Warning("[Balancing] Default_Dice_Recharge_Count is {}, below 1. Using 1.", recharge);
    recharge = 1;
  }
  return recharge + Bonus(E_AccountBonusType::Inc_RechargeDice);
}

int Balancing::GetMaxShieldCount() {
  // The 3 applies only when the key is missing or unreadable; a configured 0 is kept.
  return ConfigHelper::TryGetValueAsInt(ConfigKey::Default_Shield_Max_Count, 3) +
         Bonus(E_AccountBonusType::Inc_MaxShield);
}

bool Balancing::IsBoosterUnlock() { return Player().IsOnboardingComplete(); }
