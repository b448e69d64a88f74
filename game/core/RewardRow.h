#pragma once
// RewardRow: the fields of one reward: an item type, an amount and optional custom data. The
// reward table (RewardData) fills them.
#include "game/core/E_ItemType.h"

#include <string>

namespace GameData {

struct RewardRow {
  int index = 0;
  E_ItemType type = E_ItemType{};
  int amount = 0;
  std::string custom_data;
};

}  // namespace GameData
