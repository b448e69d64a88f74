#pragma once
// Collects log lines for the duration of a test.
#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace anim_test {

struct LogCapture {
  std::vector<std::string> lines;
  eng::Log::Sink previous;
  LogCapture() {
    previous = eng::Log::SetSink([this](eng::LogLevel, std::string_view m) { lines.emplace_back(m); });
  }
  ~LogCapture() { eng::Log::SetSink(previous); }
  bool Contains(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace anim_test
