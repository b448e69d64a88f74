/*
 * Gives the payment kinds fixed numbers and names; reading JSON throws for an unknown name, while
 * an unlisted integer such as 9 is taken as it is.
 */
#pragma once
// E_PriceType: how a store product is paid (PriceRow.price_type).
#include "game/core/EnumTable.h"

enum class E_PriceType : int {
  None = 0,
  Free = 1,
  Ad = 2,
  RealMoney = 3,
  Item = 4,
};

template <>
struct EnumTable<E_PriceType> {
  static constexpr std::string_view kTypeName = "E_PriceType";
  static constexpr std::array<EnumEntry<E_PriceType>, 5> kEntries{{
      {E_PriceType::None, "None"},
      {E_PriceType::Free, "Free"},
      {E_PriceType::Ad, "Ad"},
      {E_PriceType::RealMoney, "RealMoney"},
      {E_PriceType::Item, "Item"},
  }};
};
