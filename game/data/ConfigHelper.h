#pragma once
// Typed lookups of the Config table by ConfigKey. A key's row is the first Config row, in file
// order, whose `key` is the member's name. Every lookup reads the rows anew and never fails: a
// missing table, row or value, or a text that does not parse, gives 0, false, an empty text, an
// empty list or the caller's default.
//
// Numbers: a whole number is an optional sign and digits, a real number uses "." as decimal point
// and "," as group separator (blanks around allowed). Lists: the value is trimmed, one pair of
// enclosing "[" "]" is optional, the rest is split at "," and each item trimmed; items that do
// not parse are skipped.
#include "engine/core/Math.h"
#include "game/core/ConfigKey.h"
#include "game/data/Config.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GameData {

class ConfigHelper {
 public:
  struct ColorConfig {
    ConfigKey key;
    std::string value;
    eng::Color color;
  };

  static std::shared_ptr<Config> Get(ConfigKey key);
  static std::shared_ptr<Config> TryGet(ConfigKey key);

  static std::string GetValue(ConfigKey key);
  static std::string TryGetValue(ConfigKey key);

  static int GetValueAsInt(ConfigKey key);
  static float GetValueAsFloat(ConfigKey key);
  // True when the value is "true" in any letter case, or "1".
  static bool GetValueAsBool(ConfigKey key);

  static std::vector<int> GetValueAsListInt(ConfigKey key);
  static std::vector<float> GetValueAsListFloat(ConfigKey key);
  // Items trimmed, one pair of enclosing double or single quotes removed; empty items kept.
  static std::vector<std::string> GetValueAsListString(ConfigKey key);

  static int TryGetValueAsInt(ConfigKey key, int defaultValue);
  static float TryGetValueAsFloat(ConfigKey key, float defaultValue);
  static bool TryGetValueAsBool(ConfigKey key, bool defaultValue);

  static std::vector<int> TryGetValueAsListInt(ConfigKey key);
  static std::vector<float> TryGetValueAsListFloat(ConfigKey key);
  static std::vector<std::string> TryGetValueAsListString(ConfigKey key);

  // The value read by the HTML colour parser ("#RRGGBB" and the other forms); defaultColor when
  // the value is empty or does not parse.
  static eng::Color GetValueAsColor(ConfigKey key, eng::Color defaultColor);
  static eng::Color TryGetValueAsColor(ConfigKey key, eng::Color defaultColor);
  // Every row, in file order, whose key is a member name and whose value begins with "#" and
  // parses as a colour; empty while the table holds no row.
  static std::vector<ColorConfig> GetAllColorConfigs();

  // The Config table holds at least one row.
  static bool IsLoaded();

  static bool TryConvertStringToConfigKey(std::string_view text, ConfigKey& key);
  // The member's name; empty for a value that is no member.
  static std::string ConvertEnumToConfigKey(ConfigKey key);

  // The list rule over a value text (shared with the data checks).
  static std::vector<std::string_view> SplitList(std::string_view value);
};

}  // namespace GameData
