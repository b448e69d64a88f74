/*
 * Typed settings live in an in-memory map that is mirrored to one JSON file, where each key holds
 * an object with "type" and "value". The constructor loads the file, and each setter or deletion
 * that changes something rewrites all of it through AtomicFile. The unsaved_ flag is raised before
 * a write and lowered only after it succeeds, so after a failure the next change request writes
 * again even if it changes nothing itself.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace eng {
namespace {

using nlohmann::json;

// JSON has no NaN or infinities, so they are stored as strings that FloatFromJson reads back.
// Widening to double is exact, so finite values survive the round trip.
json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(value);
}

float FloatFromJson(const json& value) {
  if (value.is_number()) return value.get<float>();
  if (value == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (value == "Infinity") return std::numeric_limits<float>::infinity();
  if (value == "-Infinity") return -std::numeric_limits<float>::infinity();
  throw std::runtime_error("a float entry holds no number");
}

int IntFromJson(const json& value) {
  if (!value.is_number_integer()) throw std::runtime_error("an int entry holds no integer");
  const auto wide = value.get<std::int64_t>();
  // Checked as unsigned first: 18446744073709551615 would turn into -1 as a signed 64-bit value
  // and pass the range check below.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
    throw std::runtime_error("an int entry is out of range");
  }
  if (wide < INT32_MIN || wide > INT32_MAX) throw std::runtime_error("an int entry is out of range");
  return static_cast<int>(wide);
}

// Called before the map is touched. The JSON library throws its own exception when dumping invalid
// UTF-8, which Write does not catch, and the bad entry would block later writes too.
void RequireUtf8(const std::string& text, const char* what, const std::string& key) {
  if (!IsValidUtf8(text)) {
    throw StorageError(fmt::format("cannot store preference '{}': its {} is not valid UTF-8", key, what));
  }
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : path_(std::move(file)) { Read(); }

// All or nothing: entries gather in a local map that replaces values_ only once every one has
// parsed. A missing file just leaves the preferences empty.
void Preferences::Read() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::string problem;
  try {
    const Bytes bytes = AtomicFile::ReadAll(path_, kMaxFileBytes);
    const json doc = json::parse(bytes.begin(), bytes.end());
    if (!doc.is_object()) throw std::runtime_error("its content is not a JSON object");
    std::map<std::string, Value> values;
    for (const auto& [key, entry] : doc.items()) {
      if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) {
        throw std::runtime_error(fmt::format("the entry '{}' has no type and value", key));
      }
      const json& type = entry["type"];
      const json& value = entry["value"];
      try {
        if (type == "int") {
          values.emplace(key, IntFromJson(value));
        } else if (type == "float") {
          values.emplace(key, FloatFromJson(value));
        } else if (type == "string" && value.is_string()) {
          values.emplace(key, value.get<std::string>());
        } else {
          throw std::runtime_error("unknown type or value");
        }
      } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("the entry '{}' is invalid: {}", key, e.what()));
      }
    }
    values_ = std::move(values);
    return;
  } catch (const std::exception& e) {
    problem = e.what();
  }
  // Moving the file away keeps the next write from replacing its content. This runs outside the
  // try block, so a failed rename throws out of the constructor.
  const std::filesystem::path aside = AtomicFile::SetAside(path_, "corrupt");
  Log::Error("[Preferences] {} could not be read ({}); it was kept as {} and the preferences start empty",
             path_.string(), problem, aside.string());
}

// No conversion between types: a key stored as a float gives the default here, as a missing key
// does. GetFloat and GetString work alike.
int Preferences::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) { Store(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Store(key, value); }

void Preferences::SetString(const std::string& key, const std::string& value) {
  RequireUtf8(value, "text", key);
  Store(key, value);
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Preferences::DeleteKey(const std::string& key) {
  // Deleting an absent key still writes when an earlier write failed.
  if (values_.erase(key) == 0 && !unsaved_) return;
  unsaved_ = true;
  Write();
}

void Preferences::DeleteAll() {
  if (values_.empty() && !unsaved_) return;
  values_.clear();
  unsaved_ = true;
  Write();
}

void Preferences::Save() { Write(); }

void Preferences::Store(const std::string& key, Value value) {
  RequireUtf8(key, "key", key);
  auto it = values_.find(key);
  // Compares type as well as value, so int 1 over float 1 is a change. NaN never equals itself, so
  // storing it again writes again.
  if (it != values_.end() && it->second == value && !unsaved_) return;
  values_[key] = std::move(value);
  unsaved_ = true;
  Write();
}

void Preferences::Write() {
  json doc = json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      doc[key] = {{"type", "int"}, {"value", *i}};
    } else if (const float* f = std::get_if<float>(&value)) {
      doc[key] = {{"type", "float"}, {"value", FloatToJson(*f)}};
    } else {
      doc[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
  }
  try {
    AtomicFile::WriteAtomic(path_, AsBytes(doc.dump(1, '\t')));
  } catch (const StorageError& e) {
    // Logged and passed on to the caller. The change stays in memory and unsaved_ stays set.
    Log::Error("[Preferences] {}", e.what());
    throw;
  }
  unsaved_ = false;
}

}  // namespace eng
