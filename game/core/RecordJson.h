#pragma once
// JSON conversion helpers of the save records.
//
// Every record member is stored under its own name. Reading starts from the record's defaults
// and sets only the members the JSON holds, so a member that an older version did not write
// (or wrote as null) keeps its default. A member of the wrong type, or a number its member
// cannot hold (an integer out of range, a real beyond the member's range or not finite), raises
// RecordFormatError naming the member path.
//
// Forms: date-times {"ticks": <100-ns ticks>, "kind": "Utc" | "Local" | "Unspecified"} (a
// round-trip text such as "2025-06-03T08:00:00.0000000Z" is read too); enumerations by member
// name (EnumTable.h); maps as JSON objects keyed by text (enumeration keys by member name,
// integer keys in decimal); lists, queues and sets as arrays; texts as strings (null reads as
// empty).
#include "engine/time/DateTime.h"
#include "game/core/EnumTable.h"
#include "game/core/RecordFormatError.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nlohmann {
template <>
struct adl_serializer<eng::DateTime> {
  static void to_json(json& j, const eng::DateTime& value);
  static void from_json(const json& j, eng::DateTime& value);
};
}  // namespace nlohmann

namespace record_json {

using nlohmann::json;

// ---- map keys
template <class K>
std::string KeyToText(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (NamedEnum<K>) {
    return EnumToString(key);
  } else {
    static_assert(std::is_integral_v<K>, "unsupported map key");
    return std::to_string(key);
  }
}

template <class K>
K KeyFromText(const std::string& text) {
  if constexpr (std::is_same_v<K, std::string>) {
    return text;
  } else if constexpr (NamedEnum<K>) {
    return EnumParse<K>(text);
  } else {
    K value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
      throw RecordFormatError("\"" + text + "\" is not an integer key");
    return value;
  }
}

// ---- values
template <class T>
struct Codec {
  static json Write(const T& value) { return json(value); }
  static void Read(const json& j, T& value) { j.get_to(value); }
};

template <>
struct Codec<std::string> {
  static json Write(const std::string& value) { return value; }
  static void Read(const json& j, std::string& value) {
    if (j.is_null()) {
      value.clear();
      return;
    }
    if (!j.is_string()) throw RecordFormatError(std::string("expected a text, not ") + j.type_name());
    value = j.get<std::string>();
  }
};

template <>
struct Codec<bool> {
  static json Write(bool value) { return value; }
  static void Read(const json& j, bool& value) {
    if (!j.is_boolean()) throw RecordFormatError(std::string("expected true or false, not ") + j.type_name());
    value = j.get<bool>();
  }
};

template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) struct Codec<T> {
  static json Write(T value) { return value; }
  static void Read(const json& j, T& value) {
    if (!j.is_number()) throw RecordFormatError(std::string("expected a number, not ") + j.type_name());
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) throw RecordFormatError("expected a whole number, not " + j.dump());
      if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
          throw RecordFormatError(j.dump() + " is out of range");
      } else {
        auto s = j.get<std::int64_t>();
        if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            s > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
          throw RecordFormatError(j.dump() + " is out of range");
      }
    } else {
      // A value the member cannot hold would read as infinity and never save again.
      const double d = j.get<double>();
      if (!std::isfinite(d)) throw RecordFormatError("the number is not finite");
      if (d < std::numeric_limits<T>::lowest() || d > std::numeric_limits<T>::max())
        throw RecordFormatError(j.dump() + " is out of range");
    }
    value = j.get<T>();
  }
};

template <class K, class V>
struct Codec<std::map<K, V>> {
  static json Write(const std::map<K, V>& map) {
    json j = json::object();
    for (const auto& [k, v] : map) j[KeyToText(k)] = Codec<V>::Write(v);
    return j;
  }
  static void Read(const json& j, std::map<K, V>& map) {
    if (!j.is_object()) throw RecordFormatError(std::string("expected an object, not ") + j.type_name());
    map.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      try {
        V v{};
        if (!it->is_null()) Codec<V>::Read(*it, v);
        map[KeyFromText<K>(it.key())] = std::move(v);
      } catch (const RecordFormatError& e) {
        throw e.Within("[" + it.key() + "]");
      } catch (const std::exception& e) {
        throw RecordFormatError("[" + it.key() + "]", e.what());
      }
    }
  }
};

template <class Seq>
struct SequenceCodec {
  using V = typename Seq::value_type;
  static json Write(const Seq& seq) {
    json j = json::array();
    for (const auto& v : seq) j.push_back(Codec<V>::Write(v));
    return j;
  }
  static void Read(const json& j, Seq& seq) {
    if (!j.is_array()) throw RecordFormatError(std::string("expected an array, not ") + j.type_name());
    seq.clear();
    std::size_t index = 0;
    for (const auto& e : j) {
      try {
        V v{};
        if (!e.is_null()) Codec<V>::Read(e, v);
        if constexpr (requires { seq.push_back(std::move(v)); })
          seq.push_back(std::move(v));
        else
          seq.insert(std::move(v));
      } catch (const RecordFormatError& err) {
        throw err.Within("[" + std::to_string(index) + "]");
      } catch (const std::exception& err) {
        throw RecordFormatError("[" + std::to_string(index) + "]", err.what());
      }
      ++index;
    }
  }
};
template <class V>
struct Codec<std::vector<V>> : SequenceCodec<std::vector<V>> {};
template <class V>
struct Codec<std::deque<V>> : SequenceCodec<std::deque<V>> {};
template <class V>
struct Codec<std::set<V>> : SequenceCodec<std::set<V>> {};

// ---- record members
template <class T>
void WriteField(json& j, const char* name, const T& value) {
  j[name] = Codec<T>::Write(value);
}

// Leaves the member at its current (default) value when the JSON lacks it or holds null.
template <class T>
void ReadField(const json& j, const char* name, T& value) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  try {
    Codec<T>::Read(*it, value);
  } catch (const RecordFormatError& e) {
    throw e.Within(name);
  } catch (const std::exception& e) {
    throw RecordFormatError(name, e.what());
  }
}

// Every record's reader starts with this.
inline void RequireObject(const json& j, const char* record) {
  if (!j.is_object()) throw RecordFormatError(std::string("a ") + record + " must be an object, not " + j.type_name());
}

}  // namespace record_json
