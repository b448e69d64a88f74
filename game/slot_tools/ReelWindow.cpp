/*
 * Builds one reel's window, keeping its icons in both directions, and prints them for logs.
 */
#include "game/slot_tools/ReelWindow.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <utility>

namespace Kestrom {

// The reversed copy reads the member, not the moved-from parameter, so ordering must stay declared
// before revOrdering.
ReelWindow::ReelWindow(std::vector<int> ordering_, int position_)
    : ordering(std::move(ordering_)), revOrdering(ordering.rbegin(), ordering.rend()), position(position_) {}

std::string ReelWindow::ToString() const { return fmt::format("{}", fmt::join(ordering, ", ")); }

}  // namespace Kestrom
