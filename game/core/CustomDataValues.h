#pragma once
// Typed access to the text-keyed custom data of event and booster records.
//
// Writing: an integer as decimal text, a real number in the general format ("2.5"), a truth
// value as "1" or "0", a text as it is. Reading (the default when the key is absent): an
// integer or a real parsed from the text (the default when it does not parse), a truth value
// true for "1" or "true" in any letter case and false for any other text, a text as stored;
// any other type gives the default.
#include "engine/time/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace custom_data {

using Map = std::map<std::string, std::string>;

template <class T>
void Set(Map& data, const std::string& key, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    data[key] = std::string(1, value ? '1' : '0');
  } else if constexpr (std::is_integral_v<T>) {
    data[key] = std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    // Reals are single precision, written as the shortest text that reads back the same.
    data[key] = eng::FormatNumber(static_cast<float>(value), "G");
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>,
                  "custom data takes integers, reals, truth values and texts");
    data[key] = std::string(std::string_view(value));
  }
}

inline std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

template <class T>
T Get(const Map& data, const std::string& key, T defaultValue) {
  auto it = data.find(key);
  if (it == data.end()) return defaultValue;
  const std::string& text = it->second;
  if constexpr (std::is_same_v<T, bool>) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "1" || lower == "true";
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
    std::string_view s = TrimBlanks(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return defaultValue;
    return value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return text;
  } else {
    return defaultValue;
  }
}

// Typed Set/Get over a record's `CustomData` member, for records that carry custom data.
template <class Record>
struct TypedAccess {
  template <class T>
  void Set(const std::string& key, const T& value) {
    custom_data::Set(static_cast<Record&>(*this).CustomData, key, value);
  }
  template <class T>
  T Get(const std::string& key, T defaultValue) const {
    return custom_data::Get<T>(static_cast<const Record&>(*this).CustomData, key, std::move(defaultValue));
  }
  std::string Get(const std::string& key, const char* defaultValue) const {
    return Get<std::string>(key, defaultValue);
  }
};

}  // namespace custom_data
