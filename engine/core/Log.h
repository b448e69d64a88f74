#pragma once
// The engine log: levels, "[Class] message" texts, on in debug builds or with --verbose.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // Whether Info and Warning lines are written; errors are always written.
  static bool Enabled();
  static void SetEnabled(bool enabled);

  // Replaces where lines go (stderr by default). Returns the previous sink.
  static Sink SetSink(Sink sink);

  static void Write(LogLevel level, std::string_view message);
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }
};

}  // namespace eng
