/*
 * Plays the economy as one pass over stages, the floors of each stage and the purchases made after
 * each floor. Attack, coins and the total of unlimited upgrades carry from stage to stage, while
 * card levels, the starter card and the stage's own counts begin anew. The cost methods are pure
 * functions of the parameters and their arguments; SimulateUpToStage feeds them the attack at
 * stage start, so prices hold still while attack grows within the stage. Each stage adds one row
 * to the result, and the summary is calculated after the last row.
 */
#include "app/balance-sim/BalancingSimulator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>

namespace BalancingTool {

namespace {
constexpr float kUnavailable = std::numeric_limits<float>::infinity();
}

// The body reads the member, not the moved-from argument. A negative count must stop here because
// SimulateUpToStage casts it to size_t as a vector size, where it would become enormous.
BalancingSimulator::BalancingSimulator(BalancingParameters parameters_) : parameters(std::move(parameters_)) {
  if (parameters.cardCount < 0)
    throw std::invalid_argument("cardCount must not be negative, not " + std::to_string(parameters.cardCount));
}

int BalancingSimulator::GetFloorsForStage(int stage) const {
  // Computed in 64 bits so that large parameters do not overflow int. With start 5, increment 2
  // and maximum 12, stage 3 gives 5 + 2 x 2 = 9 floors and stage 5 gives 13, cut to 12.
  const long long floors = static_cast<long long>(parameters.stageStartFloorCount) +
                           static_cast<long long>(parameters.stageFloorIncrement) * (static_cast<long long>(stage) - 1);
  const long long capped = std::min(floors, static_cast<long long>(parameters.stageMaxFloorCount));
  return static_cast<int>(
      std::clamp<long long>(capped, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float BalancingSimulator::CalculateCardUpgradeCost(int cardIndex, int currentLevel, int starterCardIndex,
                                                   float stageStartAttack) const {
  if (currentLevel >= parameters.maxLevelPerCard) return NOT_FOR_SALE;
  float m = 1.f;
  // A negative starter index means no card has been bought yet on this stage, so every card gets
  // the discount; afterwards only the starter does.
  if (parameters.useStarterDiscount && (starterCardIndex < 0 || starterCardIndex == cardIndex))
    m = parameters.starterDiscountMultiplier;
  // The card's own multiplier stacks on the discount. A card past the end of the list keeps the
  // factor it has.
  if (parameters.useCardMultipliers && cardIndex >= 0 &&
      cardIndex < static_cast<int>(parameters.cardCostMultipliers.size()))
    m *= parameters.cardCostMultipliers[static_cast<size_t>(cardIndex)];
  // With flat 10, 2 per attack, attack 5, growth 0.5, level 2 and m = 1 the price is (10 + 10) x
  // 1.5^2 = 45.
  return (parameters.cardCostFlat + parameters.cardCostPerAttack * stageStartAttack) *
         std::pow(1.f + parameters.cardCostGrowth, static_cast<float>(currentLevel)) * m;
}

float BalancingSimulator::CalculateUnlimitedUpgradeCost(float stageStartAttack, int unlimitedThisStage) const {
  float g = parameters.unlimitedCostGrowth;
  // The penalty raises the growth rate itself, on top of the exponent: growth 0.1, sigma 0.05 and
  // 2 bought give 1.2^2 = 1.44 instead of 1.1^2 = 1.21.
  if (parameters.useInfinitePenalty) g += parameters.infinitePenaltySigma * static_cast<float>(unlimitedThisStage);
  return (parameters.unlimitedCostFlat + parameters.unlimitedCostPerAttack * stageStartAttack) *
         std::pow(1.f + g, static_cast<float>(unlimitedThisStage));
}

// Stays at NOT_FOR_SALE when the list is empty or every card is at its top level.
float BalancingSimulator::GetCheapestCardUpgradeCost(const std::vector<int>& cardLevels, int starterCardIndex,
                                                     float stageStartAttack) const {
  float cheapest = NOT_FOR_SALE;
  for (size_t i = 0; i < cardLevels.size(); ++i) {
    if (cardLevels[i] >= parameters.maxLevelPerCard) continue;
    cheapest = std::min(
        cheapest, CalculateCardUpgradeCost(static_cast<int>(i), cardLevels[i], starterCardIndex, stageStartAttack));
  }
  return cheapest;
}

float BalancingSimulator::GetCheapestUpgradeCost(const std::vector<int>& cardLevels, int starterCardIndex,
                                                 float stageStartAttack, int totalUnlimitedCount) const {
  return std::min(GetCheapestCardUpgradeCost(cardLevels, starterCardIndex, stageStartAttack),
                  CalculateUnlimitedUpgradeCost(stageStartAttack, totalUnlimitedCount));
}

int BalancingSimulator::GetTotalCardLevel(const std::vector<int>& cardLevels) {
  return std::accumulate(cardLevels.begin(), cardLevels.end(), 0);
}

SimulationResult BalancingSimulator::Simulate() const { return SimulateUpToStage(parameters.totalStages); }

SimulationResult BalancingSimulator::SimulateUpToStage(int targetStage) const {
  const BalancingParameters& p = parameters;
  SimulationResult result;
  float attack = p.baseAttack;
  float coins = 0;
  int unlimitedTotal = 0;
  // A target of 0 or below leaves the loop unentered and the result without stage rows.
  const int lastStage = std::min(targetStage, p.totalStages);

  for (int s = 1; s <= lastStage; ++s) {
    const float startAttack = attack;
    std::vector<int> levels(static_cast<size_t>(p.cardCount), 0);
    int starter = -1;
    int cardThisStage = 0;
    int unlimitedThisStage = 0;
    float earned = 0;
    const int floors = GetFloorsForStage(s);
    const float stageHp = startAttack * p.baseHpMultiplier;
    // The multiplier scales only the per-stage part: flat 1, 0.5 per stage, stage 4 and multiplier
    // 2 give 1 + 0.5 x 4 x 2 = 5 attack per card.
    const float cardGain =
        p.baseAttackGrowthFlat + p.baseAttackGrowthPerStage * static_cast<float>(s) * p.cardAttackMultiplier;
    const float unlimitedGain =
        p.baseAttackGrowthFlat + p.baseAttackGrowthPerStage * static_cast<float>(s) * p.unlimitedAttackMultiplier;

    for (int f = 0; f < floors; ++f) {
      const float floorHp = stageHp * std::pow(1.f + p.hpGrowthRate, static_cast<float>(f));
      // Hits times coins per hit: health 100, attack 10, base 1 and rate 0.1 give 10 x 2 = 20
      // coins. More attack means fewer hits, so the base part shrinks while the rate part stays at
      // health x rate.
      const float floorCoins = (floorHp / attack) * (p.baseCoinPerHit + attack * p.coinRate);
      coins += floorCoins;
      earned += floorCoins;

      for (long long purchases = 0;; ++purchases) {
        if (purchases >= MAX_PURCHASES_PER_FLOOR)
          throw std::runtime_error("stage " + std::to_string(s) + ", floor " + std::to_string(f + 1) + ": more than " +
                                   std::to_string(MAX_PURCHASES_PER_FLOOR) +
                                   " upgrades bought on one floor; the upgrade prices do not grow, so the run "
                                   "would never end");
        int best = -1;
        float bestCost = NOT_FOR_SALE;
        for (int i = 0; i < p.cardCount; ++i) {
          if (levels[static_cast<size_t>(i)] >= p.maxLevelPerCard) continue;
          const float cost = CalculateCardUpgradeCost(i, levels[static_cast<size_t>(i)], starter, startAttack);
          // The strict comparison keeps the lowest index on a tie. Testing best < 0 first lets a
          // card below its top level be picked even at a price that is not under NOT_FOR_SALE, so
          // best stays -1 only when no card is left.
          if (best < 0 || cost < bestCost) {
            best = i;
            bestCost = cost;
          }
        }
        const bool allMax = best < 0;
        // The unlimited upgrade opens only once every card is at its top level, which is at once
        // when there are no cards. Until then its infinite price keeps it from undercutting a
        // card.
        const float unlimitedPrice =
            allMax ? CalculateUnlimitedUpgradeCost(startAttack, unlimitedThisStage) : kUnavailable;
        if (best >= 0 && bestCost <= unlimitedPrice && coins >= bestCost) {
          ++levels[static_cast<size_t>(best)];
          // The first card bought becomes the stage's starter, which ends the discount for the
          // others from the next round on.
          if (starter < 0) starter = best;
          ++cardThisStage;
          coins -= bestCost;
          attack += cardGain;
        } else if (allMax && coins >= unlimitedPrice) {
          ++unlimitedThisStage;
          ++unlimitedTotal;
          coins -= unlimitedPrice;
          attack += unlimitedGain;
        } else {
          // The cheapest offer is out of reach, so the remaining coins are kept for the next floor
          // or stage.
          break;
        }
      }
    }

    const float finalFloorHp = stageHp * std::pow(1.f + p.hpGrowthRate, static_cast<float>(floors - 1));
    // The row ends with the next stage's opening prices: levels at 0, no starter yet and the
    // current attack, which is what that stage starts with.
    const std::vector<int> fresh(static_cast<size_t>(p.cardCount), 0);
    const float nextCard = GetCheapestCardUpgradeCost(fresh, -1, attack);
    const float nextUnlimited = CalculateUnlimitedUpgradeCost(attack, 0);
    result.stageResults.emplace_back(s, stageHp, finalFloorHp, earned, coins, levels, GetTotalCardLevel(levels),
                                     cardThisStage, unlimitedTotal, unlimitedThisStage, attack,
                                     std::min(nextCard, nextUnlimited), nextCard, nextUnlimited);
  }
  result.CalculateSummary();
  return result;
}

}  // namespace BalancingTool
