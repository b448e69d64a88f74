#pragma once
// StoreRow: the fields of one store product: the rewards it grants, its price rows, its purchase
// limit and its platform product ids. The store table (StoreData) fills them.
#include "game/core/E_ResetType.h"
#include "game/core/E_StoreCategory.h"

#include <string>
#include <vector>

namespace GameData {

struct StoreRow {
  int index = 0;
  int order = 0;
  E_StoreCategory category = E_StoreCategory{};
  std::vector<int> reward_list;
  int unlock_chapter = 0;
  int unlock_stage = 0;
  int unlock_level = 0;
  int purchase_limit = 0;
  E_ResetType reset_type = E_ResetType{};
  int price_idx_crystal = 0;
  int price_idx = 0;
  std::string aos_sku;
  std::string ios_sku;
  bool enable = false;
  std::string addr_key;
};

}  // namespace GameData
