#include "game/hud/BoostTimeText.h"

#include "engine/time/NumberFormat.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/ScriptLocalization.h"
#include "game/hud/BoosterHelper.h"

std::string BoostTimeText::For(E_BoostType boostType) {
  const bool active = BoosterHelper::IsBoosterActive(boostType);
  return Format(active, active ? BoosterHelper::GetRemainingTime(boostType) : eng::TimeSpan());
}

std::string BoostTimeText::Fill(const std::string& pattern, long long first, long long second) {
  std::string text = ComponentExtensions::ReplaceFirst(pattern, "{0}", eng::FormatNumber(first, "D2"));
  return ComponentExtensions::ReplaceFirst(text, "{0}", eng::FormatNumber(second, "D2"));
}

std::string BoostTimeText::Format(bool active, const eng::TimeSpan& remaining) {
  if (!active || remaining.TotalSeconds() <= 0) return NO_TIME;
  if (remaining.TotalDays() >= 1) {
    const auto h = static_cast<long long>(remaining.TotalHours());
    return Fill(ScriptLocalization::Common::Common_D_H(), h / 24, h - 24 * (h / 24));
  }
  if (remaining.TotalHours() >= 1) {
    const auto m = static_cast<long long>(remaining.TotalMinutes());
    return Fill(ScriptLocalization::Common::Common_H_M(), m / 60, m % 60);
  }
  const auto s = static_cast<long long>(remaining.TotalSeconds());
  return Fill(ScriptLocalization::Common::Common_M_S(), s / 60, s % 60);
}
