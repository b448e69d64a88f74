/*
 * Turns cloud documents, held as JSON, into typed records, and a save copy back into document
 * fields. Each conversion starts from a default record, wraps the document in a by-name field
 * reader and lets typed reads fill the members, going down into nested maps through further
 * readers that carry the path so far. A missing or null field leaves its member alone, while a
 * field of the wrong kind throws with its full path. Because the record is returned only when its
 * reads have passed, a caller never receives a half-filled one.
 */
#include "game/services/CloudRecords.h"

#include "engine/storage/Crypto.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using nlohmann::json;

// The fields of one (nested) map, read by name.
class Fields {
 public:
  // Keeps a reference to the JSON, not a copy, so the document must outlive the reader. A null
  // document is accepted and behaves as an empty map; an array or a plain value throws here,
  // before a field is read. An empty path marks the root.
  Fields(const json& fields, std::string path) : fields_(fields), path_(std::move(path)) {
    if (!fields_.is_null() && !fields_.is_object())
      throw std::runtime_error((path_.empty() ? std::string("the document") : path_) + " must be a map");
  }

  // Null for a missing field.
  const json& Get(const char* name) const {
    // One shared null with static lifetime, because Get returns a reference and Map builds a
    // reader that keeps it. A local null would leave both dangling.
    static const json kNull;
    if (!fields_.is_object()) return kNull;
    const auto it = fields_.find(name);
    return it == fields_.end() ? kNull : *it;
  }
  // Gives the name used in error texts: at the root just "version", inside a nested map
  // "update_info_aos.version".
  std::string Path(const char* name) const { return path_.empty() ? name : path_ + "." + name; }
  [[noreturn]] void Fail(const char* name, const char* kind) const {
    throw std::runtime_error(Path(name) + " must be " + kind);
  }

  // The target is written only after the kind check, so a null field keeps the value the record
  // was constructed with. The other overloads keep the same rule.
  void Read(const char* name, std::string& out) const {
    const json& v = Get(name);
    if (v.is_null()) return;
    if (!v.is_string()) Fail(name, "a text");
    out = v.get<std::string>();
  }
  void Read(const char* name, bool& out) const {
    const json& v = Get(name);
    if (v.is_null()) return;
    if (!v.is_boolean()) Fail(name, "a bool");
    out = v.get<bool>();
  }
  void Read(const char* name, std::int64_t& out) const {
    const json& v = Get(name);
    if (v.is_null()) return;
    // The unsigned case is tested first because nlohmann's is_number_integer is also true for
    // unsigned values. A value above 9223372036854775807 would turn negative in the cast, so it is
    // refused; a number with a fraction, such as 1.5, reaches the last branch and is refused too.
    if (v.is_number_unsigned()) {
      if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        Fail(name, "a 64-bit integer");
      out = static_cast<std::int64_t>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
      out = v.get<std::int64_t>();
    } else {
      Fail(name, "a 64-bit integer");
    }
  }
  void Read(const char* name, float& out) const {
    const json& v = Get(name);
    if (v.is_null()) return;
    if (!v.is_number()) Fail(name, "a number");
    out = ToFloat(v, Path(name));
  }
  // A timestamp arrives as a map with the single key "$timestamp", holding whole seconds since the
  // Unix epoch and optional nanoseconds. It becomes a UTC date-time counted in ticks of 100
  // nanoseconds, 10,000,000 to the second.
  void Read(const char* name, std::optional<eng::DateTime>& out) const {
    const json& v = Get(name);
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 1 || !v.contains("$timestamp")) Fail(name, "a timestamp");
    const json& t = v.at("$timestamp");
    if (t.is_null()) return;  // not yet set by the server
    if (!t.is_object() || !t.contains("seconds") || !t.at("seconds").is_number_integer() ||
        (t.contains("nanos") && !t.at("nanos").is_number_integer()))
      Fail(name, "a timestamp of whole seconds and nanoseconds");
    const std::int64_t seconds = t.at("seconds").get<std::int64_t>();
    const std::int64_t nanos = t.value("nanos", std::int64_t{0});
    // Bounds on the seconds, checked before the multiplication below so that neither the product
    // nor the sum can leave the date-time's range.
    constexpr std::int64_t kMaxSeconds = (eng::DateTime::MaxTicks - eng::DateTime::UnixEpochTicks) / 10'000'000;
    constexpr std::int64_t kMinSeconds = -eng::DateTime::UnixEpochTicks / 10'000'000;
    if (nanos < 0 || nanos > 999'999'999 || seconds < kMinSeconds || seconds > kMaxSeconds)
      Fail(name, "a timestamp within the years 1 to 9999");
    // Nanoseconds below one tick are cut off: 1 second and 250 nanoseconds give 10,000,000 + 2
    // ticks after the epoch. The largest allowed value, 999,999,999, gives 9,999,999 ticks and so
    // never carries into the next second.
    out = eng::DateTime(eng::DateTime::UnixEpochTicks + seconds * 10'000'000 + nanos / 100, eng::DateTimeKind::Utc);
  }
  // Bytes arrive as a map with the single key "$bytes" holding Base64 text, the form ToFields
  // writes. A decoding error is thrown again with the field's path in front.
  void Read(const char* name, eng::Bytes& out) const {
    const json& v = Get(name);
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 1 || !v.contains("$bytes") || !v.at("$bytes").is_string()) Fail(name, "bytes");
    try {
      out = eng::Crypto::Base64Decode(v.at("$bytes").get<std::string>());
    } catch (const std::exception& e) {
      throw std::runtime_error(Path(name) + " holds no valid bytes: " + e.what());
    }
  }
  // An array of texts.
  void Read(const char* name, std::optional<std::vector<std::string>>& out, bool anyValue = false) const {
    const json& v = Get(name);
    if (v.is_null()) return;
    if (!v.is_array()) Fail(name, anyValue ? "an array" : "an array of texts");
    // Items are gathered in a local list, so a bad item throws before the target changes. An empty
    // array still sets the optional, which keeps "empty list" apart from "no list".
    std::vector<std::string> items;
    for (const json& item : v) {
      if (item.is_string())
        items.push_back(item.get<std::string>());
      else if (anyValue)
        items.push_back(TextForm(item));
      else
        Fail(name, "an array of texts");
    }
    out = std::move(items);
  }
  void Read(const char* name, std::map<std::string, float>& out) const {
    const json& v = Get(name);
    if (v.is_null()) return;
    if (!v.is_object()) Fail(name, "a map of numbers");
    for (const auto& [key, value] : v.items()) {
      if (!value.is_number()) Fail(name, "a map of numbers");
      // Entries go straight into the target, so a bad entry can leave earlier ones there; the
      // conversion then throws and its record is dropped.
      out[key] = ToFloat(value, Path(name) + "." + key);
    }
  }
  // A missing nested map gives a reader over null, whose reads all leave their members at the
  // defaults. Callers therefore need no test for the map's presence.
  Fields Map(const char* name) const { return Fields(Get(name), Path(name)); }

 private:
  // The range is checked as a double before narrowing: 1e39 is finite as a double but beyond a
  // float, so it throws. Lost precision, as with 0.1, is accepted.
  static float ToFloat(const json& v, const std::string& path) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      throw std::runtime_error(path + " must be a 32-bit number");
    return static_cast<float>(d);
  }
  // A value's text form as the country filter compares it.
  static std::string TextForm(const json& v) {
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
    if (v.is_number_float()) return v.dump();
    return std::string();  // null, maps and arrays match no country
  }

  const json& fields_;
  std::string path_;
};

// Shared by the Android and iOS entries, which have the same fields. The reader passed in already
// carries the entry's path for error texts.
FirebaseVersion ToVersion(const Fields& f) {
  FirebaseVersion version;
  f.Read("url", version.url);
  f.Read("version", version.version);
  f.Read("force_update_version", version.force_update_version);
  return version;
}

}  // namespace

FirebaseVersionInfo CloudRecords::ToVersionInfo(const json& fields) {
  const Fields f(fields, "");
  FirebaseVersionInfo info;
  f.Read("ios_review_version", info.ios_review_version);
  info.update_info_aos = ToVersion(f.Map("update_info_aos"));
  info.update_info_ios = ToVersion(f.Map("update_info_ios"));
  return info;
}

ContentsInfo CloudRecords::ToContentsInfo(const json& fields) {
  const Fields f(fields, "");
  ContentsInfo info;
  f.Read("enable_interstitial_ads", info.enable_interstitial_ads);
  const Fields adventure = f.Map("adventure");
  adventure.Read("open_level", info.adventure.open_level);
  adventure.Read("open_stage", info.adventure.open_stage);
  adventure.Read("pre_open_level", info.adventure.pre_open_level);
  adventure.Read("pre_open_stage", info.adventure.pre_open_stage);
  const Fields crystal = f.Map("crystal_event");
  crystal.Read("max_mining_count", info.crystal_event.max_mining_count);
  crystal.Read("max_ad_pick_count", info.crystal_event.max_ad_pick_count);
  crystal.Read("need_pick_count", info.crystal_event.need_pick_count);
  crystal.Read("reward_pick_count", info.crystal_event.reward_pick_count);
  crystal.Read("enable_event", info.crystal_event.enable_event);
  crystal.Read("target_country", info.crystal_event.target_country);
  return info;
}

// Both country lists are read with anyValue on, so entries that are not texts are tolerated. The
// lists and the period bounds stay unset when absent, and the offerwall checks tell that apart
// from an empty list or a real date.
OfferwallInfo CloudRecords::ToOfferwallInfo(const json& fields) {
  const Fields f(fields, "");
  OfferwallInfo info;
  f.Read("event_rank_enable", info.event_rank_enable);
  const Fields event = f.Map("event_offerwall");
  EventOfferwall& offerwall = info.event_offerwall;
  event.Read("enable_event", offerwall.enable_event);
  event.Read("bonus_ratio", offerwall.bonus_ratio);
  const Fields target = event.Map("target");
  target.Read("_1_includeList", offerwall.target._1_includeList, true);
  target.Read("_2_excludeList", offerwall.target._2_excludeList, true);
  target.Read("_3_enable_target", offerwall.target._3_enable_target);
  const Fields period = event.Map("period");
  period.Read("_1_date_start", offerwall.period._1_date_start);
  period.Read("_2_date_end", offerwall.period._2_date_end);
  period.Read("_3_enable_period", offerwall.period._3_enable_period);
  return info;
}

FirebaseUserData CloudRecords::ToUserData(const json& fields) {
  const Fields f(fields, "");
  FirebaseUserData data;
  f.Read("binary", data.binary);
  f.Read("saveDate", data.saveDate);
  f.Read("userid", data.userid);
  f.Read("binary_str", data.binary_str);
  return data;
}

json CloudRecords::ToFields(const FirebaseUserData& data) {
  // The bytes are wrapped in the same "$bytes" map that the byte reader demands, so an uploaded
  // copy reads back. The double braces matter: with single ones nlohmann would build a two-item
  // array instead of a map.
  return json{{"binary", json{{"$bytes", eng::Crypto::Base64Encode(data.binary)}}},
              {"saveDate", data.saveDate},
              {"userid", data.userid},
              {"binary_str", data.binary_str}};
}
