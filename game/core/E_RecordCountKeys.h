/*
 * Identifies the counters by a fixed number and a name, with the text and JSON conversion coming
 * from EnumTable.h. A new counter needs an unused number and its own table entry.
 */
#pragma once
// E_RecordCountKeys: saved counters (key of UserData::CountRecordMap).
#include "game/core/EnumTable.h"

enum class E_RecordCountKeys : int {
  None = 0,
  UpgradeCapsuleGacha = 1,
  AbilityCardGacha = 2,
  AdWatchCount = 3,
  BuyInAppCountTotal = 4,
  // The name is matched exactly when text is parsed, so respelling it here and in the table would
  // make text with the old name unreadable.
  HeartBeartCount = 5,
  DiceRollCount = 6,
  BotHistoryCheckedCount = 7,
};

template <>
struct EnumTable<E_RecordCountKeys> {
  static constexpr std::string_view kTypeName = "E_RecordCountKeys";
  static constexpr std::array<EnumEntry<E_RecordCountKeys>, 8> kEntries{{
      {E_RecordCountKeys::None, "None"},
      {E_RecordCountKeys::UpgradeCapsuleGacha, "UpgradeCapsuleGacha"},
      {E_RecordCountKeys::AbilityCardGacha, "AbilityCardGacha"},
      {E_RecordCountKeys::AdWatchCount, "AdWatchCount"},
      {E_RecordCountKeys::BuyInAppCountTotal, "BuyInAppCountTotal"},
      {E_RecordCountKeys::HeartBeartCount, "HeartBeartCount"},
      {E_RecordCountKeys::DiceRollCount, "DiceRollCount"},
      {E_RecordCountKeys::BotHistoryCheckedCount, "BotHistoryCheckedCount"},
  }};
};
