/*
 * Picks the two units that suit the size of a time span, cuts them to whole numbers and fills a
 * localized pattern.
 */
#include "game/ui/TimeLeftText.h"

#include "engine/time/NumberFormat.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/ScriptLocalization.h"

std::string TimeLeftText::Fill(const std::string& pattern, long long first, long long second) {
  std::string text = ComponentExtensions::ReplaceFirst(pattern, "{0}", eng::FormatNumber(first, "D2"));
  // The first replacement used up the left "{0}", so the same search now finds the next one.
  return ComponentExtensions::ReplaceFirst(text, "{0}", eng::FormatNumber(second, "D2"));
}

std::string TimeLeftText::Format(const eng::TimeSpan& left) {
  if (left.Ticks() <= 0) return NO_TIME;
  if (left.TotalDays() >= 1) {
    const auto h = static_cast<long long>(left.TotalHours());
    return Fill(ScriptLocalization::Common::Common_D_H(), h / 24, h % 24);
  }
  if (left.TotalHours() >= 1) {
    // For example, 1 h 30 min 50 s gives m = 90, hence 01 and 30.
    const auto m = static_cast<long long>(left.TotalMinutes());
    return Fill(ScriptLocalization::Common::Common_H_M(), m / 60, m % 60);
  }
  const auto s = static_cast<long long>(left.TotalSeconds());
  return Fill(ScriptLocalization::Common::Common_M_S(), s / 60, s % 60);
}
