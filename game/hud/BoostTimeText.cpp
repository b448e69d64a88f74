/*
 * Turns a booster's state into label text by joining BoosterHelper's queries with TimeLeftText's
 * formatting.
 */
#include "game/hud/BoostTimeText.h"

#include "game/hud/BoosterHelper.h"
#include "game/ui/TimeLeftText.h"

std::string BoostTimeText::For(E_BoostType boostType) {
  const bool active = BoosterHelper::IsBoosterActive(boostType);
  // If the booster expires between the two queries, GetRemainingTime returns zero, not a negative
  // span.
  return Format(active, active ? BoosterHelper::GetRemainingTime(boostType) : eng::TimeSpan());
}

std::string BoostTimeText::Fill(const std::string& pattern, long long first, long long second) {
  return TimeLeftText::Fill(pattern, first, second);
}

std::string BoostTimeText::Format(bool active, const eng::TimeSpan& remaining) {
  return active ? TimeLeftText::Format(remaining) : NO_TIME;
}
