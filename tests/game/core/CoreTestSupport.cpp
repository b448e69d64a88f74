/*
 * Layers the caller's TOML over the defaults read from the source tree, changes the TZ variable
 * for a scope, and sets the game clock through TimeSystem's own setters.
 */
#include "tests/game/core/CoreTestSupport.h"

#include "engine/config/Environment.h"
#include "game/core/TimeSystem.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace core_test {

eng::Settings DefaultSettings(std::string_view userToml) {
  std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/content/Settings/defaults.toml");
  std::stringstream text;
  text << in.rdbuf();
  return eng::Settings::FromString(text.str(), userToml);
}

void UseSettings(std::string_view userToml) { eng::Environment::Get().SetSettings(DefaultSettings(userToml)); }

ScopedTimeZone::ScopedTimeZone(const char* tz) {
  // The old value is copied because setenv may invalidate the pointer; if TZ was unset, previous_
  // stays empty and the destructor unsets it again.
  if (const char* old = std::getenv("TZ")) previous_ = old;
  ::setenv("TZ", tz, 1);
  ::tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (previous_)
    ::setenv("TZ", previous_->c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace core_test

void TimeSystemTestAccess::SetBase(eng::DateTime base, bool isLocalTime) {
  TimeSystem::SetTimeUTC(base);
  TimeSystem::SetIsLocalTime(isLocalTime);
}
