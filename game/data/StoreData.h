#pragma once
// StoreData: the store table; its rows are StoreRow records (one store product each).
#include "game/core/StoreRow.h"
#include "game/data/DataTable.h"

#include <string_view>

namespace GameData {

class StoreData : public StoreRow, public DataTable<StoreData> {
 public:
  static constexpr std::string_view kSheetName = "StoreData";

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
  static constexpr RowList StoreDataList{};
  static constexpr RowMap StoreDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::StoreData>;
