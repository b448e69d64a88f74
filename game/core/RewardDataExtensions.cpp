#include "game/core/RewardDataExtensions.h"

#include "game/core/ItemTypeExtensions.h"

ResolvedItemInfo RewardDataExtensions::Resolve(const GameData::RewardData& rewardData) {
  ResolvedItemInfo info = ItemTypeExtensions::ResolveItem(rewardData.type, rewardData.amount);
  info.CustomData = rewardData.custom_data;
  return info;
}

std::shared_ptr<GameData::RewardData> RewardDataExtensions::Clone(const GameData::RewardData& rewardData) {
  auto clone = std::make_shared<GameData::RewardData>();
  clone->index = rewardData.index;
  clone->type = rewardData.type;
  clone->amount = rewardData.amount;
  clone->custom_data = rewardData.custom_data;
  return clone;
}
