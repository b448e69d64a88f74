#pragma once
// Shared pieces of the game-core tests: settings from the real defaults file, a time zone set
// for one test, and access to the game clock's state.
#include "engine/config/Settings.h"
#include "engine/time/DateTime.h"
#include "game/core/LargeNumber.h"

#include <ostream>

#include <optional>
#include <string>
#include <string_view>

namespace core_test {

// The project's defaults file with the given TOML over it.
eng::Settings DefaultSettings(std::string_view userToml = {});
// Installs settings on the running engine's environment.
void UseSettings(std::string_view userToml = {});

// Sets TZ for the life of the object.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace core_test

// Friend of TimeSystem: sets the running engine's clock base and its kind.
struct TimeSystemTestAccess {
  static void SetBase(eng::DateTime base, bool isLocalTime);
};

// Readable failure messages.
inline void PrintTo(const LargeNumber& n, std::ostream* os) {
  *os << n.ToString() << " (" << n.coefficient << " x 1000^" << n.magnitude << ")";
}
namespace eng {
inline void PrintTo(const DateTime& d, std::ostream* os) { *os << d.ToRoundTripString(); }
}  // namespace eng
