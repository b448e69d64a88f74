#pragma once
// The keys of a booster's `CustomData` (BoostRecord) that the game reads and writes; a loaded
// save keeps no other (UserDataRanges).
#include <array>
#include <string_view>

namespace BoosterCustomDataKeys {

// The gold rush's popup has been shown for this run of the booster.
inline constexpr const char* GOLD_RUSH_SHOWN = "HasShownGoldRushPopup";

inline constexpr std::array<std::string_view, 1> ALL{GOLD_RUSH_SHOWN};

}  // namespace BoosterCustomDataKeys
