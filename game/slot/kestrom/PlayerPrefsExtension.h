#pragma once
// The package's preference forms over the game's local preference store: 64-bit integers as
// decimal text, doubles as {"doubleValue":v}, truth values as integers 1 or 0, objects as JSON.
// Unreadable stored values give the caller's default and are not written back.
#include "engine/core/Log.h"
#include "game/core/LocalPreferences.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Kestrom {

struct PlayerPrefsExtension {
  static void SetLong(const std::string& prefsName, int64_t value);
  static int64_t GetLong(const std::string& prefsName, int64_t defaultValue);
  // Invariant-culture integer text: surrounding white space and a leading sign allowed.
  static int64_t StringToLongInt(const std::string& s, bool& parsed);
  static void SetDouble(const std::string& prefsName, double value);
  static double GetDouble(const std::string& prefsName, double defaultValue);
  static double StringToDouble(const std::string& s, bool& parsed);
  static void SetBool(const std::string& prefsName, bool value);
  static bool GetBool(const std::string& prefsName, bool defaultValue);

  // T converts to and from nlohmann::json.
  template <class T>
  static void SetObject(const std::string& prefsName, const T* value) {
    if (prefsName.empty() || !value) return;
    LocalPreferences::Get().SetString(prefsName, nlohmann::json(*value).dump());
  }
  template <class T>
  static T GetObject(const std::string& prefsName, T defaultValue = T{}) {
    const std::string text = LocalPreferences::Get().GetString(prefsName, "");
    if (text.empty()) return defaultValue;
    try {
      return nlohmann::json::parse(text).get<T>();
    } catch (const nlohmann::json::exception&) {
      return defaultValue;
    }
  }
};

}  // namespace Kestrom
