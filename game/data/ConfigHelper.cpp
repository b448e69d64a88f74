/*
 * Looks up a ConfigKey in the loaded Config rows by its member name and converts the row's text on
 * every call, without caching. The getters go through Get or TryGet, then ValueOf, then a shared
 * converter, so both families read text alike. They differ mainly in scalars: the plain number
 * getters answer 0 when nothing usable is found, while the Try versions return the caller's
 * default. GetAllColorConfigs goes the other way, walking the rows and mapping their keys back to
 * ConfigKey.
 */
#include "game/data/ConfigHelper.h"

#include "game/data/NumberText.h"

namespace GameData {
namespace {

// A missing row becomes an empty text, so from here on an absent key and an empty value are
// treated alike.
std::string ValueOf(const std::shared_ptr<Config>& row) { return row ? row->value : std::string(); }

template <class T, class Parse>
std::vector<T> ParseList(const std::string& value, Parse parse) {
  std::vector<T> items;
  for (std::string_view piece : ConfigHelper::SplitList(value)) {
    T item{};
    // Pieces that do not read as numbers are dropped, so "1,x,3" gives two items and 3 sits at
    // index 1.
    if (parse(piece, item)) items.push_back(item);
  }
  return items;
}

std::vector<int> IntList(const std::string& value) {
  return ParseList<int>(value, [](std::string_view p, int& out) { return NumberText::TryParseInt(p, out); });
}

std::vector<float> FloatList(const std::string& value) {
  return ParseList<float>(value, [](std::string_view p, float& out) { return NumberText::TryParseFloat(p, out); });
}

std::vector<std::string> StringList(const std::string& value) {
  std::vector<std::string> items;
  for (std::string_view piece : ConfigHelper::SplitList(value)) {
    // Strips one matching pair of quotes; the size test stops a lone quote from counting as both
    // ends. The split has already happened, so a comma inside quotes still separates items.
    if (piece.size() >= 2 &&
        ((piece.front() == '"' && piece.back() == '"') || (piece.front() == '\'' && piece.back() == '\'')))
      piece = piece.substr(1, piece.size() - 2);
    items.emplace_back(piece);
  }
  return items;
}

bool BoolOf(const std::string& value) {
  // Accepts "1" or "true" in any letter case. The text is not trimmed, so surrounding blanks make
  // it false.
  if (value == "1") return true;
  if (value.size() != 4) return false;
  constexpr std::string_view kTrue = "true";
  for (size_t i = 0; i < 4; ++i)
    if ((value[i] | 0x20) != kTrue[i]) return false;
  return true;
}

eng::Color ColorOf(const std::string& value, eng::Color defaultColor) {
  eng::Color color = defaultColor;
  // Returns defaultColor itself on failure, so nothing a failed parse may have left in color gets
  // out.
  if (value.empty() || !eng::TryParseHtmlColor(value, color)) return defaultColor;
  return color;
}

}  // namespace

// The pieces are views into the caller's text, which must outlive them.
std::vector<std::string_view> ConfigHelper::SplitList(std::string_view value) {
  std::vector<std::string_view> pieces;
  // Only a text with no characters gives an empty list; a blank one passes this test and yields
  // one empty piece.
  if (value.empty()) return pieces;
  value = NumberText::Trim(value);
  // The brackets are optional: "[1, 2]" and "1, 2" both give "1" and "2".
  if (value.size() >= 2 && value.front() == '[' && value.back() == ']') value = value.substr(1, value.size() - 2);
  size_t start = 0;
  while (true) {
    size_t comma = value.find(',', start);
    pieces.push_back(NumberText::Trim(
        value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

std::shared_ptr<Config> ConfigHelper::Get(ConfigKey key) {
  const auto& rows = Config::ConfigList;
  if (!rows) return nullptr;
  const std::string_view name = EnumName(key);
  // A key without a name must stop here, or it would match a row whose key is empty.
  if (name.empty()) return nullptr;
  // The first row in file order wins when a key occurs twice.
  for (const auto& row : *rows)
    if (row->key == name) return row;
  return nullptr;
}

std::shared_ptr<Config> ConfigHelper::TryGet(ConfigKey key) {
  if (!IsLoaded()) return nullptr;
  return Get(key);
}

std::string ConfigHelper::GetValue(ConfigKey key) { return ValueOf(Get(key)); }
std::string ConfigHelper::TryGetValue(ConfigKey key) { return ValueOf(TryGet(key)); }

int ConfigHelper::GetValueAsInt(ConfigKey key) {
  int value = 0;
  // A result of 0 can mean a configured 0, a missing key or unreadable text; callers that must
  // tell them apart need the Try version with a default.
  return NumberText::TryParseInt(GetValue(key), value) ? value : 0;
}

float ConfigHelper::GetValueAsFloat(ConfigKey key) {
  float value = 0;
  return NumberText::TryParseFloat(GetValue(key), value) ? value : 0;
}

bool ConfigHelper::GetValueAsBool(ConfigKey key) { return BoolOf(GetValue(key)); }

std::vector<int> ConfigHelper::GetValueAsListInt(ConfigKey key) { return IntList(GetValue(key)); }
std::vector<float> ConfigHelper::GetValueAsListFloat(ConfigKey key) { return FloatList(GetValue(key)); }
std::vector<std::string> ConfigHelper::GetValueAsListString(ConfigKey key) { return StringList(GetValue(key)); }

int ConfigHelper::TryGetValueAsInt(ConfigKey key, int defaultValue) {
  int value = 0;
  return NumberText::TryParseInt(TryGetValue(key), value) ? value : defaultValue;
}

float ConfigHelper::TryGetValueAsFloat(ConfigKey key, float defaultValue) {
  float value = 0;
  return NumberText::TryParseFloat(TryGetValue(key), value) ? value : defaultValue;
}

bool ConfigHelper::TryGetValueAsBool(ConfigKey key, bool defaultValue) {
  const std::string value = TryGetValue(key);
  // The default applies only to a missing or empty value; other unrecognised text is false, even
  // if the default is true.
  return value.empty() ? defaultValue : BoolOf(value);
}

std::vector<int> ConfigHelper::TryGetValueAsListInt(ConfigKey key) { return IntList(TryGetValue(key)); }
std::vector<float> ConfigHelper::TryGetValueAsListFloat(ConfigKey key) { return FloatList(TryGetValue(key)); }
std::vector<std::string> ConfigHelper::TryGetValueAsListString(ConfigKey key) { return StringList(TryGetValue(key)); }

eng::Color ConfigHelper::GetValueAsColor(ConfigKey key, eng::Color defaultColor) {
  return ColorOf(GetValue(key), defaultColor);
}

eng::Color ConfigHelper::TryGetValueAsColor(ConfigKey key, eng::Color defaultColor) {
  return ColorOf(TryGetValue(key), defaultColor);
}

std::vector<ConfigHelper::ColorConfig> ConfigHelper::GetAllColorConfigs() {
  std::vector<ColorConfig> colors;
  // Also guards the dereference of ConfigList below.
  if (!IsLoaded()) return colors;
  for (const auto& row : *Config::ConfigList) {
    // Lists only values written with a leading '#'; rows whose colour does not parse or whose key
    // is no ConfigKey member are skipped as well.
    if (row->value.empty() || row->value.front() != '#') continue;
    eng::Color color;
    if (!eng::TryParseHtmlColor(row->value, color)) continue;
    ConfigKey key{};
    if (!TryConvertStringToConfigKey(row->key, key)) continue;
    colors.push_back({key, row->value, color});
  }
  return colors;
}

bool ConfigHelper::IsLoaded() {
  const auto& rows = Config::ConfigList;
  // A table that loaded with no rows counts as not loaded.
  return rows && !rows->empty();
}

bool ConfigHelper::TryConvertStringToConfigKey(std::string_view text, ConfigKey& key) {
  for (const auto& entry : EnumEntries<ConfigKey>()) {
    if (entry.name == text) {
      key = entry.value;
      return true;
    }
  }
  // Failure overwrites the caller's key with the zero value, so the return value must be checked
  // before key is used.
  key = ConfigKey{};
  return false;
}

std::string ConfigHelper::ConvertEnumToConfigKey(ConfigKey key) { return std::string(EnumName(key)); }

}  // namespace GameData
