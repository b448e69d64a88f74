/*
 * Collects log lines in memory by replacing the global log sink for the lifetime of one object,
 * then restores the earlier sink and enabled state. The query methods search the collected lines
 * by part of the text, exact text or level.
 */
#pragma once
// Catches the engine log while a test runs (and switches info lines on), then puts it back.
#include "engine/core/Log.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct LogCapture {
  struct Line {
    eng::LogLevel level;
    std::string text;
  };
  std::vector<Line> lines;
  eng::Log::Sink previous;
  // Read before logging is switched on, so the destructor can restore the real earlier state.
  bool wasEnabled;

  LogCapture() : wasEnabled(eng::Log::Enabled()) {
    eng::Log::SetEnabled(true);
    // The sink holds a pointer to this object, which is why copying is deleted and the destructor
    // must replace the sink.
    previous = eng::Log::SetSink([this](eng::LogLevel level, std::string_view m) {
      // Copied into a string, since a view need not outlive the call.
      lines.push_back({level, std::string(m)});
    });
  }
  ~LogCapture() {
    eng::Log::SetSink(previous);
    eng::Log::SetEnabled(wasEnabled);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Counts matching lines, not occurrences; without a level, lines of all levels count.
  int Count(std::string_view part, std::optional<eng::LogLevel> level = std::nullopt) const {
    int n = 0;
    for (const auto& l : lines)
      if ((!level || l.level == *level) && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  bool Contains(std::string_view part) const { return Count(part) > 0; }
  bool HasWarning(std::string_view part) const { return Count(part, eng::LogLevel::Warning) > 0; }
  bool HasError(std::string_view part) const { return Count(part, eng::LogLevel::Error) > 0; }
  // A line of that level with exactly this text.
  bool Has(eng::LogLevel level, std::string_view text) const {
    for (const auto& l : lines)
      if (l.level == level && l.text == text) return true;
    return false;
  }
  std::vector<std::string> Texts(eng::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.level == level) out.push_back(l.text);
    return out;
  }
};

}  // namespace testing_support
