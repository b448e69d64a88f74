#pragma once
// PriceData: the price table; its rows are PriceRow records (how a store product is paid and how much).
#include "game/core/PriceRow.h"
#include "game/data/DataTable.h"

#include <string_view>

namespace GameData {

class PriceData : public PriceRow, public DataTable<PriceData> {
 public:
  static constexpr std::string_view kSheetName = "PriceData";

  static auto Fields() {
    return std::make_tuple(Field("index", &PriceData::index), Field("price_type", &PriceData::price_type),
                           Field("item_type", &PriceData::item_type), Field("price", &PriceData::price));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static constexpr RowList PriceDataList{};
  static constexpr RowMap PriceDataMap{};
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::PriceData>;
