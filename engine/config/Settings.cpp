/*
 * Turns TOML text into one flat map from dotted keys to typed values and answers typed reads and
 * overrides from it. The defaults are flattened first and fix the set of keys and their types; the
 * user text is then walked against that map and can only replace values. Later reads and sets go
 * through Find and FindForSet, which check key and type before the variant is read or assigned. A
 * failed read, parse or check throws SettingsError, so a caller does not receive half-applied
 * settings.
 */
#include "engine/config/Settings.h"

#include <fmt/format.h>

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <type_traits>

#include "engine/core/DescribeException.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using StringList = Settings::StringList;

// The parser's description on one short line: it may quote the file's text.
std::string OneLine(std::string_view text) {
  std::string s(text);
  // Both characters of a CRLF are replaced, so a description that spans lines still fits a
  // one-line message.
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return MessageValue(s);
}

std::string Where(const std::string& file, const toml::source_region& src) {
  if (src.begin.line == 0) return file;
  return fmt::format("{}:{}", file, src.begin.line);
}

// The casts matter because std::isspace is undefined for negative values, which UTF-8 bytes become
// where char is signed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Cuts after the last dot, then strips blanks and quotes: smtp . "Password" gives Password. The
// result is a view into key and is valid only as long as that text.
std::string_view LastSegment(std::string_view key) {
  const auto dot = key.rfind('.');
  if (dot != std::string_view::npos) key.remove_prefix(dot + 1);
  key = Trim(key);
  while (!key.empty() && (key.front() == '"' || key.front() == '\'')) key.remove_prefix(1);
  while (!key.empty() && (key.back() == '"' || key.back() == '\'')) key.remove_suffix(1);
  return key;
}

// The phrases carry their article so that they fit straight into "must be a float, not a string".
const char* NodeTypeText(toml::node_type type) {
  switch (type) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a float";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    default:
      return "an empty value";
  }
}

// Uses the wording of NodeTypeText, so the wanted and the found type read alike in one message.
const char* TypeText(Settings::Type type) {
  switch (type) {
    case Settings::Type::Bool:
      return "a boolean";
    case Settings::Type::Int:
      return "an integer";
    case Settings::Type::Double:
      return "a float";
    case Settings::Type::String:
      return "a string";
    case Settings::Type::StringList:
      return "a list of strings";
  }
  return "a value";
}

// Works by position: index 2 is double in Value and Type::Double in the enum, so the two lists
// must keep the same order. It is a template because Value is private to Settings and cannot be
// named here.
template <class V>
Settings::Type TypeOfValue(const V& value) {
  return static_cast<Settings::Type>(value.index());
}

// Describes what a node is when it is not what was wanted; lists name their first non-string item.
std::string DescribeNode(const toml::node& node) {
  // ["a", 3] gives "a list holding an integer"; an empty list or one of strings only falls through
  // to "a list".
  if (const auto* array = node.as_array()) {
    for (const auto& item : *array) {
      if (!item.is_string()) return fmt::format("a list holding {}", NodeTypeText(item.type()));
    }
  }
  return NodeTypeText(node.type());
}

// All or nothing: a single item that is not a string gives nullopt, while an empty array gives an
// empty list, so callers can tell the two apart.
std::optional<StringList> ToStringList(const toml::node& node) {
  const auto* array = node.as_array();
  if (array == nullptr) return std::nullopt;
  StringList list;
  list.reserve(array->size());
  for (const auto& item : *array) {
    const auto* s = item.as_string();
    if (s == nullptr) return std::nullopt;
    list.push_back(s->get());
  }
  return list;
}

std::string ReadTextFile(const fs::path& path, const char* what) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  // A missing file may show as an error code or only as the status type, so both are tested, and
  // the message has its own text for when ec is empty.
  if (ec || !fs::exists(status)) {
    throw SettingsError(fmt::format("{}: cannot read {} file: {}", path.string(), what,
                                    ec ? ec.message() : std::string("no such file")));
  }
  // On Linux opening a folder for reading can succeed and fail only at the first read, so it is
  // caught here, where the reason is still known.
  if (fs::is_directory(status)) {
    throw SettingsError(fmt::format("{}: cannot read {} file: it is a folder", path.string(), what));
  }
  // The stream gives no reason when it fails to open. Without this reset, an errno left by some
  // earlier call could be reported as the cause.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw SettingsError(fmt::format("{}: cannot read {} file: {}", path.string(), what,
                                    errno != 0 ? std::strerror(errno) : "open failed"));
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw SettingsError(fmt::format("{}: cannot read {} file: read failed", path.string(), what));
  return text;
}

// The key assigned on the given 1-based line or, for a line inside a multi-line value, on the
// nearest line above it that assigns one. Empty when there is none (a table header, say).
std::string KeyAssignedAt(std::string_view text, std::size_t line) {
  // One view per line, so that index i holds line i + 1. A text that ends in a newline gets a last
  // empty line.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (line == 0) return {};
  for (std::size_t i = std::min(line, lines.size()); i-- > 0;) {
    const auto trimmed = Trim(lines[i]);
    // A line starting with a bracket is taken as a table header, and the keys above it belong to
    // another table.
    if (!trimmed.empty() && trimmed.front() == '[') return {};
    const auto eq = trimmed.find('=');
    if (eq == std::string_view::npos) continue;
    const auto key = Trim(trimmed.substr(0, eq));
    // Text inside a multi-line value can hold an equals sign too. In "f(x) = 2" the brackets
    // cannot be part of a bare key, so the line is passed over and the search goes on upwards.
    const bool looksLikeKey = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '"' || c == '\'' ||
             c == ' ' || c == '\t';
    });
    if (looksLikeKey) return std::string(key);
  }
  return {};
}

// On a failure the reported line is looked up again in the same text to learn which key was being
// assigned. The parser's own description is passed on only when that search finds no secret key.
toml::table ParseToml(std::string_view text, const std::string& name) {
  try {
    return toml::parse(text, std::string_view(name));
  } catch (const toml::parse_error& e) {
    const auto line = e.source().begin.line;
    const auto where = line > 0 ? fmt::format("{}:{}", name, line) : name;
    const auto key = KeyAssignedAt(text, line);
    if (!key.empty() && Settings::IsSecretKey(key)) {
      // The parser's description may quote part of the value; say only where it is.
      throw SettingsError(
          fmt::format("{}: syntax error in the value of secret setting '{}'", where, std::string(LastSegment(key))));
    }
    throw SettingsError(fmt::format("{}: syntax error: {}", where, OneLine(e.description())));
  }
}

}  // namespace

// Compares lower-cased endings of the last segment: "smtp.Password" and "api_key" match, and so
// does "monkey", but "key.name" does not. A new kind of secret must end in one of these words to
// be kept out of messages.
bool Settings::IsSecretKey(std::string_view key) {
  std::string last(LastSegment(key));
  std::transform(last.begin(), last.end(), last.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view suffix : {"password", "key", "secret", "token"}) {
    // The size test has to come first: for a segment shorter than the suffix the unsigned
    // subtraction wraps and compare throws std::out_of_range.
    if (last.size() >= suffix.size() && last.compare(last.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

Settings Settings::Load(const fs::path& defaultsFile, const std::optional<fs::path>& userFile) {
  const auto defaultsText = ReadTextFile(defaultsFile, "defaults");
  // Owns the characters that the view given to Parse points to, so it must live until Parse
  // returns.
  std::optional<std::string> userText;
  if (userFile) userText = ReadTextFile(*userFile, "settings");
  auto settings =
      Parse(defaultsText, defaultsFile.string(), userText ? std::optional<std::string_view>(*userText) : std::nullopt,
            userFile ? userFile->string() : std::string());
  if (userFile) {
    Log::Info("[Settings] Loaded {} settings from {} with overrides from {}", settings.values_.size(),
              defaultsFile.string(), userFile->string());
  } else {
    Log::Info("[Settings] Loaded {} settings from {}", settings.values_.size(), defaultsFile.string());
  }
  return settings;
}

// When userToml is left out, Parse still gets a text rather than nullopt; an empty TOML document
// is a valid table without entries and overrides nothing.
Settings Settings::FromString(std::string_view defaultsToml, std::string_view userToml) {
  return Parse(defaultsToml, "<defaults>", userToml, "<user>");
}

Settings Settings::Parse(std::string_view defaultsToml, const std::string& defaultsName,
                         std::optional<std::string_view> userToml, const std::string& userName) {
  Settings settings;
  // Kept for the life of the object, because Find, FindForSet and TypeOf name the defaults when a
  // key is unknown.
  settings.defaultsName_ = defaultsName;
  auto& values = settings.values_;

  const auto defaults = ParseToml(defaultsToml, defaultsName);
  // A lambda cannot name itself, so it is handed itself as self to go down into sub-tables. The
  // entry server inside [time] arrives with prefix "time" and becomes "time.server".
  auto flattenDefaults = [&](auto& self, const toml::table& table, const std::string& prefix) -> void {
    for (const auto& [k, node] : table) {
      const std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
      // Tables only add to the prefix. An empty one leaves nothing in the map, so a user text that
      // names it fails as an unknown setting.
      if (const auto* sub = node.as_table()) {
        self(self, *sub, key);
        continue;
      }
      // Stays empty for dates, times and lists with an item that is not a string, so the single
      // check after the switch reports them all.
      std::optional<Value> value;
      switch (node.type()) {
        case toml::node_type::boolean:
          value = node.as_boolean()->get();
          break;
        case toml::node_type::integer:
          value = node.as_integer()->get();
          break;
        case toml::node_type::floating_point:
          value = node.as_floating_point()->get();
          break;
        case toml::node_type::string:
          value = node.as_string()->get();
          break;
        case toml::node_type::array:
          if (auto list = ToStringList(node)) value = std::move(*list);
          break;
        default:
          break;
      }
      if (!value) {
        throw SettingsError(fmt::format(
            "{}: setting '{}' is {}; a setting must be a boolean, an integer, a float, a string or a list of strings",
            Where(defaultsName, k.source()), key, DescribeNode(node)));
      }
      // The parser refuses a repeated key within one table, but a quoted key may contain a dot:
      // "a.b" = 1 at the top and b = 2 under [a] both flatten to a.b. emplace keeps the first and
      // reports the clash.
      if (!values.emplace(key, std::move(*value)).second) {
        throw SettingsError(fmt::format("{}: setting '{}' is defined twice", Where(defaultsName, k.source()), key));
      }
    }
  };
  flattenDefaults(flattenDefaults, defaults, "");

  if (!userToml) return settings;
  const auto user = ParseToml(*userToml, userName);
  // The map is sorted, so the first key not below "time." has that prefix if any key does. The
  // added dot keeps "timeout" from counting as part of "time".
  auto isSection = [&](const std::string& key) {
    const auto prefix = key + ".";
    const auto it = values.lower_bound(prefix);
    return it != values.end() && it->first.compare(0, prefix.size(), prefix) == 0;
  };
  // Builds keys the way the defaults do, so time.server = "x" and server = "x" under [time] reach
  // the same entry. The first mismatch throws and ends the whole load.
  auto applyUser = [&](auto& self, const toml::table& table, const std::string& prefix) -> void {
    for (const auto& [k, node] : table) {
      const std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
      const auto where = Where(userName, k.source());
      const auto it = values.find(key);
      if (const auto* sub = node.as_table()) {
        if (it != values.end()) {
          throw SettingsError(fmt::format("{}: setting '{}' must be {}, not a table", where, MessageValue(key),
                                          TypeText(TypeOfValue(it->second))));
        }
        // Tested before going down, so an unknown table is reported even when it is empty and no
        // inner key would raise the error.
        if (!isSection(key)) throw SettingsError(fmt::format("{}: unknown setting '{}'", where, MessageValue(key)));
        self(self, *sub, key);
        continue;
      }
      if (it == values.end()) {
        // Catches the reverse clash, time = 5 where the defaults have time.server, which "unknown
        // setting" would describe badly.
        if (isSection(key)) {
          throw SettingsError(
              fmt::format("{}: '{}' is a section of settings, not a setting", where, MessageValue(key)));
        }
        throw SettingsError(fmt::format("{}: unknown setting '{}'", where, MessageValue(key)));
      }
      // The type comes from the entry the defaults made, and each case below stores that same
      // alternative again, so an override cannot change what the typed getters accept.
      const auto type = TypeOfValue(it->second);
      bool matched = true;
      switch (type) {
        case Type::Bool:
          if (const auto* b = node.as_boolean())
            it->second = b->get();
          else
            matched = false;
          break;
        case Type::Int:
          if (const auto* i = node.as_integer())
            it->second = i->get();
          else
            matched = false;
          break;
        // An integer is accepted here but stored as a double: 2 over a default of 0.5 becomes 2.0.
        // The other direction, 2.0 for an integer setting, is refused.
        case Type::Double:
          if (const auto* d = node.as_floating_point())
            it->second = d->get();
          else if (const auto* i = node.as_integer())
            it->second = static_cast<double>(i->get());
          else
            matched = false;
          break;
        case Type::String:
          if (const auto* s = node.as_string())
            it->second = s->get();
          else
            matched = false;
          break;
        case Type::StringList:
          if (auto list = ToStringList(node))
            it->second = std::move(*list);
          else
            matched = false;
          break;
      }
      // Reports types and not the value, which may be secret: "<user>:3: setting 'time.server'
      // must be a string, not an integer".
      if (!matched) {
        throw SettingsError(fmt::format("{}: setting '{}' must be {}, not {}", where, MessageValue(key), TypeText(type),
                                        DescribeNode(node)));
      }
    }
  };
  applyUser(applyUser, user, "");
  return settings;
}

const Settings::Value& Settings::Find(std::string_view key, Type wanted) const {
  // Guards the cast in TypeOfValue: a change that moves Int or StringList in only one of the two
  // lists stops the build here.
  static_assert(
      std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(Type::Int), Value>, std::int64_t> &&
          std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(Type::StringList), Value>, StringList>,
      "Type lists the alternatives of Value in order");
  // The map's std::less<> comparator allows a lookup by string_view without building a
  // std::string.
  const auto it = values_.find(key);
  if (it == values_.end()) {
    throw SettingsError(fmt::format("unknown setting '{}' (not in {})", key, defaultsName_));
  }
  const auto actual = TypeOfValue(it->second);
  // An integer setting may be read as a double. The returned variant then still holds an integer,
  // which GetDouble must allow for.
  if (actual != wanted && !(wanted == Type::Double && actual == Type::Int)) {
    throw SettingsError(fmt::format("setting '{}' is {}, not {}", key, TypeText(actual), TypeText(wanted)));
  }
  return it->second;
}

// Mirrors the rule of Find: here the given value may be the integer and the stored one the double.
// The reference lets the caller store any alternative, so each setter must write the stored type
// back.
Settings::Value& Settings::FindForSet(std::string_view key, Type given) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    throw SettingsError(fmt::format("unknown setting '{}' (not in {})", key, defaultsName_));
  }
  const auto actual = TypeOfValue(it->second);
  if (actual != given && !(actual == Type::Double && given == Type::Int)) {
    throw SettingsError(fmt::format("setting '{}' must be {}, not {}", key, TypeText(actual), TypeText(given)));
  }
  return it->second;
}

// Find has matched the alternative, so std::get cannot throw here. The result is a copy that later
// overrides do not touch.
std::string Settings::GetString(std::string_view key) const { return std::get<std::string>(Find(key, Type::String)); }

std::int64_t Settings::GetInt(std::string_view key) const { return std::get<std::int64_t>(Find(key, Type::Int)); }

double Settings::GetDouble(std::string_view key) const {
  const auto& value = Find(key, Type::Double);
  // A default written as 3 is stored as an integer and converted at each read; beyond 2^53 the
  // result may be rounded.
  if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  return std::get<double>(value);
}

bool Settings::GetBool(std::string_view key) const { return std::get<bool>(Find(key, Type::Bool)); }

Settings::StringList Settings::GetStringList(std::string_view key) const {
  return std::get<StringList>(Find(key, Type::StringList));
}

void Settings::SetString(std::string_view key, std::string value) { FindForSet(key, Type::String) = std::move(value); }

void Settings::SetInt(std::string_view key, std::int64_t value) {
  auto& slot = FindForSet(key, Type::Int);
  // Storing the integer as it is would switch the setting to Type::Int, and a later SetDouble
  // would be refused. So 3 goes into a float setting as 3.0.
  if (std::holds_alternative<double>(slot)) {
    slot = static_cast<double>(value);
  } else {
    slot = value;
  }
}

// FindForSet refuses a double for an integer setting, so 1.5 is not cut down to 1.
void Settings::SetDouble(std::string_view key, double value) { FindForSet(key, Type::Double) = value; }

void Settings::SetBool(std::string_view key, bool value) { FindForSet(key, Type::Bool) = value; }

void Settings::SetStringList(std::string_view key, StringList value) {
  FindForSet(key, Type::StringList) = std::move(value);
}

// Sections do not count: with only "time.server" in the map, Has("time") is false.
bool Settings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

Settings::Type Settings::TypeOf(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    throw SettingsError(fmt::format("unknown setting '{}' (not in {})", key, defaultsName_));
  }
  return TypeOfValue(it->second);
}

// The order is the map's byte order, in which upper case sorts before lower case: "Zoom" comes
// before "audio".
std::vector<std::string> Settings::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

}  // namespace eng
