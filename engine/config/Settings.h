#pragma once
// The settings file: a TOML defaults file that lists every key with its default value (and so its
// type), and an optional user file that overrides some of them. Keys are dotted paths
// ("time.server"). Values of secret keys (see IsSecretKey) never appear in logs or error texts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

// Every failure of loading or reading settings. The message is one line and names the file, and
// the key and line when they are known; it never holds the value of a setting.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  using StringList = std::vector<std::string>;

  // The types a setting can have; fixed by its value in the defaults.
  enum class Type { Bool, Int, Double, String, StringList };

  // Loads the defaults and, when given, the user file over them. A given user file must exist.
  static Settings Load(const std::filesystem::path& defaultsFile, const std::optional<std::filesystem::path>& userFile);
  // The same from texts; errors name the files "<defaults>" and "<user>".
  static Settings FromString(std::string_view defaultsToml, std::string_view userToml = {});

  // Typed reads. An unknown key or a different type throws SettingsError naming the key.
  // GetDouble also reads an integer setting.
  std::string GetString(std::string_view key) const;
  std::int64_t GetInt(std::string_view key) const;
  double GetDouble(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  StringList GetStringList(std::string_view key) const;

  // Overrides (for tests and command-line options). The key must be in the defaults and keep its
  // type; SetInt may also set a real-valued setting.
  void SetString(std::string_view key, std::string value);
  void SetInt(std::string_view key, std::int64_t value);
  void SetDouble(std::string_view key, double value);
  void SetBool(std::string_view key, bool value);
  void SetStringList(std::string_view key, StringList value);

  bool Has(std::string_view key) const;
  // The setting's type; throws SettingsError for an unknown key.
  Type TypeOf(std::string_view key) const;
  // Every key, sorted.
  std::vector<std::string> Keys() const;

  // True for keys whose last segment ends in "password", "key", "secret" or "token" (any case).
  static bool IsSecretKey(std::string_view key);

 private:
  using Value = std::variant<bool, std::int64_t, double, std::string, StringList>;

  Settings() = default;
  static Settings Parse(std::string_view defaultsToml, const std::string& defaultsName,
                        std::optional<std::string_view> userToml, const std::string& userName);
  const Value& Find(std::string_view key, Type wanted) const;
  Value& FindForSet(std::string_view key, Type given);

  std::map<std::string, Value, std::less<>> values_;
  std::string defaultsName_;
};

}  // namespace eng
