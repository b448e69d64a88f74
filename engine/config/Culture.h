#pragma once
// The device's current culture as the locale environment names it ("ko_KR.UTF-8": language ko,
// region KR), read from LC_ALL, then LC_MESSAGES, then LANG (the first that is set and not
// empty). Tests fix the locale name with SetLocaleOverride; std::nullopt returns to the
// environment.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Culture {
 public:
  // The current locale name ("C" when none is set).
  static std::string CurrentLocaleName();
  // The two-letter ISO 3166 region of the current culture, upper case; none when the locale names
  // no region ("C", "POSIX", "ko", "ko_KR" of another form).
  static std::optional<std::string> CurrentRegion();
  // The region of a locale name: two letters after '_' before any '.' or '@'.
  static std::optional<std::string> RegionOf(std::string_view localeName);
  static void SetLocaleOverride(std::optional<std::string> localeName);
};

}  // namespace eng
