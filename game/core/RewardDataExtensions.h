#pragma once
// Item resolution of reward rows.
#include "game/core/ResolvedItemInfo.h"
#include "game/core/RewardRow.h"

#include <concepts>
#include <memory>

class RewardDataExtensions {
 public:
  // ItemTypeExtensions::ResolveItem of the row's type and amount, keeping its custom data.
  static ResolvedItemInfo Resolve(const GameData::RewardRow& rewardData);
  // A new row of the same kind with the same index, type, amount and custom data (changing it
  // leaves the table row alone).
  template <std::derived_from<GameData::RewardRow> Row>
  static std::shared_ptr<Row> Clone(const Row& rewardData) {
    auto clone = std::make_shared<Row>();
    static_cast<GameData::RewardRow&>(*clone) = static_cast<const GameData::RewardRow&>(rewardData);
    return clone;
  }
};
