/*
 * Serialises log lines through one mutex and passes each to the installed sink, or to stderr when
 * none is set.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
#ifdef QUILLFEN_DEBUG
bool g_enabled = true;
#else
bool g_enabled = false;
#endif
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
}  // namespace

bool Log::Enabled() { return g_enabled; }
void Log::SetEnabled(bool enabled) { g_enabled = enabled; }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::Write(LogLevel level, std::string_view message) {
  if (level != LogLevel::Error && !g_enabled) return;
  std::lock_guard lock(LogMutex());
  if (CurrentSink()) {
    // The sink runs with the mutex held, so it must not log or call SetSink itself.
    CurrentSink()(level, message);
    return;
  }
  // Indexed by the numeric LogLevel, so the order must match the enum.
  static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
  std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(message.size()), message.data());
}

}  // namespace eng
