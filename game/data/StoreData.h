#pragma once
// StoreData: one store product: the rewards it grants, its price rows, its purchase limit and its platform product ids.
#include "game/core/E_ResetType.h"
#include "game/data/DataTable.h"
#include "game/data/E_StoreCategory.h"

#include <string>
#include <string_view>
#include <vector>

namespace GameData {

class StoreData : public DataTable<StoreData> {
 public:
  static constexpr std::string_view kSheetName = "StoreData";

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

  static auto Fields() {
    return std::make_tuple(
        Field("index", &StoreData::index), Field("order", &StoreData::order), Field("category", &StoreData::category),
        Field("reward_list", &StoreData::reward_list), Field("unlock_chapter", &StoreData::unlock_chapter),
        Field("unlock_stage", &StoreData::unlock_stage), Field("unlock_level", &StoreData::unlock_level),
        Field("purchase_limit", &StoreData::purchase_limit), Field("reset_type", &StoreData::reset_type),
        Field("price_idx_crystal", &StoreData::price_idx_crystal), Field("price_idx", &StoreData::price_idx),
        Field("aos_sku", &StoreData::aos_sku), Field("ios_sku", &StoreData::ios_sku),
        Field("enable", &StoreData::enable), Field("addr_key", &StoreData::addr_key));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static inline const ListPtr& StoreDataList = rows_;
  static inline const MapPtr& StoreDataMap = map_;
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::StoreData>;
