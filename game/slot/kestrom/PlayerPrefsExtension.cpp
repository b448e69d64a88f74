/*
 * Maps typed values onto the string and integer entries of the local preference store. Setters
 * ignore an empty name. Getters read the entry, convert it and fall back to the caller's default
 * when conversion fails. The two text parsers report success through parsed, because the 0 they
 * return on failure is also a valid value.
 */
#include "game/slot/kestrom/PlayerPrefsExtension.h"

#include "game/slot/kestrom/DoubleWrapper.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Kestrom {
namespace {

// The casts to unsigned char matter because std::isspace is undefined for negative char values.
// Text of only white space becomes empty.
std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

void PlayerPrefsExtension::SetLong(const std::string& prefsName, int64_t value) {
  if (prefsName.empty()) return;
  LocalPreferences::Get().SetString(prefsName, std::to_string(value));
}

int64_t PlayerPrefsExtension::StringToLongInt(const std::string& s, bool& parsed) {
  parsed = false;
  const std::string t = Trimmed(s);
  if (t.empty()) return 0;
  size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == t.size()) return 0;
  // Checking every character up front rejects text such as "12abc", from which strtoll would
  // quietly take 12.
  for (size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return 0;
  // strtoll sets errno on overflow but does not clear it, so an old ERANGE would look like a
  // failure here.
  errno = 0;
  const long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE) return 0;
  parsed = true;
  return v;
}

int64_t PlayerPrefsExtension::GetLong(const std::string& prefsName, int64_t defaultValue) {
  const std::string text = LocalPreferences::Get().GetString(prefsName, "");
  bool parsed = false;
  const int64_t v = StringToLongInt(text, parsed);
  return parsed ? v : defaultValue;
}

double PlayerPrefsExtension::StringToDouble(const std::string& s, bool& parsed) {
  const std::string t = Trimmed(s);
  char* end = nullptr;
  errno = 0;
  const double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  // The end check rejects trailing text, and isfinite rejects "inf" and "nan", which strtod
  // accepts.
  parsed = !t.empty() && end == t.c_str() + t.size() && errno != ERANGE && std::isfinite(v);
  if (!parsed) {
    eng::Log::Info("double parsed false: " + s);
    return 0;
  }
  return v;
}

void PlayerPrefsExtension::SetDouble(const std::string& prefsName, double value) {
  if (prefsName.empty()) return;
  // The JSON library writes NaN and infinities as null, which GetDouble then answers with its
  // default.
  LocalPreferences::Get().SetString(prefsName, nlohmann::json{{"doubleValue", value}}.dump());
}

double PlayerPrefsExtension::GetDouble(const std::string& prefsName, double defaultValue) {
  const std::string text = LocalPreferences::Get().GetString(prefsName, "");
  if (text.empty()) return defaultValue;
  try {
    const auto j = nlohmann::json::parse(text);
    DoubleWrapper w{defaultValue};
    // A missing or non-numeric member leaves the default in place; find also returns end() when
    // the parsed text is not an object.
    if (auto it = j.find("doubleValue"); it != j.end() && it->is_number()) w.doubleValue = it->get<double>();
    return w.doubleValue;
  } catch (const nlohmann::json::exception&) {
    return defaultValue;
  }
}

void PlayerPrefsExtension::SetBool(const std::string& prefsName, bool value) {
  if (prefsName.empty()) return;
  LocalPreferences::Get().SetInt(prefsName, value ? 1 : 0);
}

bool PlayerPrefsExtension::GetBool(const std::string& prefsName, bool defaultValue) {
  // Any positive stored integer counts as true; zero and negative ones count as false.
  return LocalPreferences::Get().GetInt(prefsName, defaultValue ? 1 : 0) > 0;
}

}  // namespace Kestrom
