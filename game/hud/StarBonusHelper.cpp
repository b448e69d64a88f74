#include "game/hud/StarBonusHelper.h"

#include "game/core/GameRoot.h"
#include "game/core/UserDataSystem.h"
#include "game/data/StarRewardData.h"

#include <algorithm>
#include <optional>

namespace {

int StarCount() { return GameRoot::UDS().GetUD().StarCount; }

const GameData::StarRewardData::List& Rows() {
  static const GameData::StarRewardData::List empty;
  const auto& rows = GameData::StarRewardData::StarRewardDataList;
  return rows ? *rows : empty;
}

}  // namespace

int StarBonusHelper::GetBonusValue(E_AccountBonusType bonusType) {
  if (!GameData::StarRewardData::isLoaded) return 0;
  const int stars = StarCount();
  int sum = 0;
  for (const auto& row : Rows())
    if (row->bonus_type == bonusType && row->star_count <= stars) sum += row->value;
  return sum;
}

int StarBonusHelper::GetMaxRollMultBonus() {
  const int stars = StarCount();
  int best = 0;
  for (const auto& row : Rows())
    if (row->bonus_type == E_AccountBonusType::Inc_MaxRollMult && row->star_count <= stars)
      best = std::max(best, row->value);
  return best;
}

bool StarBonusHelper::IsUnlocked(E_AccountBonusType bonusType) {
  std::optional<int> lowest;
  for (const auto& row : Rows())
    if (row->bonus_type == bonusType) lowest = lowest ? std::min(*lowest, row->star_count) : row->star_count;
  return !lowest || StarCount() >= *lowest;
}
