/*
 * Gives each custom-data field of a rank race record a typed key and, through the table, the text
 * that names it.
 */
#pragma once
// E_RankDataKey: the custom-data keys of a rank race event's record (the member name is the key).
#include "game/core/EnumTable.h"

// Values run from 0 to 16 without gaps, in the same order as the table entries below.
enum class E_RankDataKey : int {
  LastResetDate = 0,
  NextResetDate = 1,
  LastUserAddTime = 2,
  CurrentCycle = 3,
  TotalBotCount = 4,
  RankList = 5,
  LastRewardClaimDate = 6,
  MyVipGrade = 7,
  LastUpdateTime = 8,
  CurrentItemIndex = 9,
  RewardIdx = 10,
  LastAvatarUpdateTime = 11,
  PreviousCycleRank = 12,
  PreviousCycleScore = 13,
  PreviousCycleRewardAvailable = 14,
  PreviousCycleEndDate = 15,
  PreviousCycleRankList = 16,
};

template <>
struct EnumTable<E_RankDataKey> {
  static constexpr std::string_view kTypeName = "E_RankDataKey";
  // A new member needs its own entry and a larger array size. With the size raised to 18 but no
  // entry added, the last element would be a default one; an entry beyond the size does not
  // compile. The strings are the keys themselves, so changing one makes lookups miss data stored
  // under the old text.
  static constexpr std::array<EnumEntry<E_RankDataKey>, 17> kEntries{{
      {E_RankDataKey::LastResetDate, "LastResetDate"},
      {E_RankDataKey::NextResetDate, "NextResetDate"},
      {E_RankDataKey::LastUserAddTime, "LastUserAddTime"},
      {E_RankDataKey::CurrentCycle, "CurrentCycle"},
      {E_RankDataKey::TotalBotCount, "TotalBotCount"},
      {E_RankDataKey::RankList, "RankList"},
      {E_RankDataKey::LastRewardClaimDate, "LastRewardClaimDate"},
      {E_RankDataKey::MyVipGrade, "MyVipGrade"},
      {E_RankDataKey::LastUpdateTime, "LastUpdateTime"},
      {E_RankDataKey::CurrentItemIndex, "CurrentItemIndex"},
      {E_RankDataKey::RewardIdx, "RewardIdx"},
      {E_RankDataKey::LastAvatarUpdateTime, "LastAvatarUpdateTime"},
      {E_RankDataKey::PreviousCycleRank, "PreviousCycleRank"},
      {E_RankDataKey::PreviousCycleScore, "PreviousCycleScore"},
      {E_RankDataKey::PreviousCycleRewardAvailable, "PreviousCycleRewardAvailable"},
      {E_RankDataKey::PreviousCycleEndDate, "PreviousCycleEndDate"},
      {E_RankDataKey::PreviousCycleRankList, "PreviousCycleRankList"},
  }};
};
