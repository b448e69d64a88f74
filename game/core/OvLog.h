#pragma once
// The game's thin log wrapper: messages go to the engine log at the information, warning and
// error level.
#include <string_view>

class OvLog {
 public:
  OvLog() = delete;
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
};
