#pragma once
// PriceData: one price: how a store product is paid and how much.
#include "game/core/E_ItemType.h"
#include "game/data/DataTable.h"
#include "game/data/E_PriceType.h"

#include <string_view>

namespace GameData {

class PriceData : public DataTable<PriceData> {
 public:
  static constexpr std::string_view kSheetName = "PriceData";

  int index = 0;
  E_PriceType price_type = E_PriceType{};
  E_ItemType item_type = E_ItemType{};
  int price = 0;

  static auto Fields() {
    return std::make_tuple(Field("index", &PriceData::index), Field("price_type", &PriceData::price_type),
                           Field("item_type", &PriceData::item_type), Field("price", &PriceData::price));
  }

  // The rows in file order and by index (replaced as a whole by every load).
  static inline const ListPtr& PriceDataList = rows_;
  static inline const MapPtr& PriceDataMap = map_;
};

}  // namespace GameData

extern template class GameData::DataTable<GameData::PriceData>;
