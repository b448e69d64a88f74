#pragma once
// Item resolution of reward rows.
#include "game/core/ResolvedItemInfo.h"
#include "game/data/RewardData.h"

#include <memory>

class RewardDataExtensions {
 public:
  // ItemTypeExtensions::ResolveItem of the row's type and amount, keeping its custom data.
  static ResolvedItemInfo Resolve(const GameData::RewardData& rewardData);
  // A new row with the same index, type, amount and custom data (changing it leaves the table
  // row alone).
  static std::shared_ptr<GameData::RewardData> Clone(const GameData::RewardData& rewardData);
};
