#pragma once
// PriceRow: the fields of one price: how a store product is paid and how much. The price table
// (PriceData) fills them.
#include "game/core/E_ItemType.h"
#include "game/core/E_PriceType.h"

namespace GameData {

struct PriceRow {
  int index = 0;
  E_PriceType price_type = E_PriceType{};
  E_ItemType item_type = E_ItemType{};
  int price = 0;
};

}  // namespace GameData
