/*
 * Finds the current locale name and extracts its region. An override, kept behind a mutex, comes
 * before the environment variables, and nothing is cached, so a change shows at the next query.
 */
#include "engine/config/Culture.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace eng {

namespace {
std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}
std::optional<std::string>& LocaleOverride() {
  static std::optional<std::string> name;
  return name;
}
}  // namespace

std::string Culture::CurrentLocaleName() {
  {
    std::lock_guard lock(OverrideMutex());
    // The name is copied while the lock is held, so a later override cannot change the string the
    // caller got.
    if (LocaleOverride()) return *LocaleOverride();
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "C";
}

std::optional<std::string> Culture::CurrentRegion() { return RegionOf(CurrentLocaleName()); }

std::optional<std::string> Culture::RegionOf(std::string_view localeName) {
  // "ca_ES.UTF-8@valencia" is cut to "ca_ES", which leaves "ES" as the region; a name without
  // either mark is kept whole.
  localeName = localeName.substr(0, localeName.find_first_of(".@"));
  const size_t separator = localeName.find('_');
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string_view region = localeName.substr(separator + 1);
  if (region.size() != 2) return std::nullopt;
  std::string code;
  for (char c : region) {
    // The cast matters because isalpha is undefined for negative char values.
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return code;
}

void Culture::SetLocaleOverride(std::optional<std::string> localeName) {
  std::lock_guard lock(OverrideMutex());
  LocaleOverride() = std::move(localeName);
}

}  // namespace eng
