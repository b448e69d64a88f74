#pragma once
// E_EventStatus: where an event instance stands against the game clock: before its start, in its
// active window (end inclusive), in its grace window (end inclusive), or past it.
#include "game/core/EnumTable.h"

enum class E_EventStatus : int {
  NotStarted = 0,
  Active = 1,
  GracePeriod = 2,
  Expired = 3,
};

template <>
struct EnumTable<E_EventStatus> {
  static constexpr std::string_view kTypeName = "E_EventStatus";
  static constexpr std::array<EnumEntry<E_EventStatus>, 4> kEntries{{
      {E_EventStatus::NotStarted, "NotStarted"},
      {E_EventStatus::Active, "Active"},
      {E_EventStatus::GracePeriod, "GracePeriod"},
      {E_EventStatus::Expired, "Expired"},
  }};
};
