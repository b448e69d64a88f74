/*
 * Numbers the items in blocks, so that a plain comparison of values can sort out card packs and
 * event items, and gives each the name that EnumTable.h uses for text and JSON. Since JSON holds
 * the name, renaming a member makes text written under the old name fail to parse.
 */
#pragma once
// E_ItemType: items: the value ranges carry meaning (card packs strictly between CardPack_Start and
// CardPack_End, event items from 100001 to 899999; Event_MiniGame, Event_Harvest and Event_Rank stand
// for the running event's item and are resolved before use).
#include "game/core/EnumTable.h"

enum class E_ItemType : int {
  None = 0,
  Coin_A = 101,
  // The spelling is part of the JSON text and is matched letter for letter on reading.
  Coin_A_Multyply = 102,
  Dice = 201,
  Shield = 202,
  // Exclusive bound: 301 passes value > 300 && value < 400, but 300 and 400 themselves do not.
  CardPack_Start = 300,
  CardPack_A = 301,
  CardPack_B = 302,
  CardPack_C = 303,
  CardPack_D = 304,
  CardPack_End = 400,
  Booster = 501,
  Crystal = 10001,
  // Exclusive bound as well, paired with Event_Item_End: 100001 is inside the range, 100000 and
  // 900000 are not.
  Event_Item_Start = 100000,
  Event_MiniGame = 100001,
  Event_EggDrop = 100002,
  Event_TreasureHunter = 100003,
  Event_Harvest = 200001,
  Event_TurkeyMayhem = 200002,
  Event_ShineMine = 200003,
  Event_Rank = 300001,
  Event_PrestigeClub_1 = 300002,
  Event_PrestigeClub_2 = 300003,
  Event_PrestigeClub_3 = 300004,
  Event_PrestigeClub_4 = 300005,
  Event_PrestigeClub_5 = 300006,
  Event_PrestigeClub_Medal = 300007,
  Event_Item_End = 900000,
};

template <>
struct EnumTable<E_ItemType> {
  static constexpr std::string_view kTypeName = "E_ItemType";
  // A member left out of this table still compiles but is written as its number, for example 10001
  // instead of "Crystal". The array size has to grow with the entries, since one entry too many
  // does not compile.
  static constexpr std::array<EnumEntry<E_ItemType>, 28> kEntries{{
      {E_ItemType::None, "None"},
      {E_ItemType::Coin_A, "Coin_A"},
      {E_ItemType::Coin_A_Multyply, "Coin_A_Multyply"},
      {E_ItemType::Dice, "Dice"},
      {E_ItemType::Shield, "Shield"},
      {E_ItemType::CardPack_Start, "CardPack_Start"},
      {E_ItemType::CardPack_A, "CardPack_A"},
      {E_ItemType::CardPack_B, "CardPack_B"},
      {E_ItemType::CardPack_C, "CardPack_C"},
      {E_ItemType::CardPack_D, "CardPack_D"},
      {E_ItemType::CardPack_End, "CardPack_End"},
      {E_ItemType::Booster, "Booster"},
      {E_ItemType::Crystal, "Crystal"},
      {E_ItemType::Event_Item_Start, "Event_Item_Start"},
      {E_ItemType::Event_MiniGame, "Event_MiniGame"},
      {E_ItemType::Event_EggDrop, "Event_EggDrop"},
      {E_ItemType::Event_TreasureHunter, "Event_TreasureHunter"},
      {E_ItemType::Event_Harvest, "Event_Harvest"},
      {E_ItemType::Event_TurkeyMayhem, "Event_TurkeyMayhem"},
      {E_ItemType::Event_ShineMine, "Event_ShineMine"},
      {E_ItemType::Event_Rank, "Event_Rank"},
      {E_ItemType::Event_PrestigeClub_1, "Event_PrestigeClub_1"},
      {E_ItemType::Event_PrestigeClub_2, "Event_PrestigeClub_2"},
      {E_ItemType::Event_PrestigeClub_3, "Event_PrestigeClub_3"},
      {E_ItemType::Event_PrestigeClub_4, "Event_PrestigeClub_4"},
      {E_ItemType::Event_PrestigeClub_5, "Event_PrestigeClub_5"},
      {E_ItemType::Event_PrestigeClub_Medal, "Event_PrestigeClub_Medal"},
      {E_ItemType::Event_Item_End, "Event_Item_End"},
  }};
};
