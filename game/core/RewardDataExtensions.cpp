/*
 * Resolves a reward row's type and amount, then sets the custom data, which ResolveItem is not
 * given.
 */
#include "game/core/RewardDataExtensions.h"

#include "game/core/ItemTypeExtensions.h"

ResolvedItemInfo RewardDataExtensions::Resolve(const GameData::RewardRow& rewardData) {
  ResolvedItemInfo info = ItemTypeExtensions::ResolveItem(rewardData.type, rewardData.amount);
  info.CustomData = rewardData.custom_data;
  return info;
}
