#pragma once
// The window of one reel resting on one stop position: the icons it shows from its first strip
// index on (ordering, lowest row first), the same icons reversed (revOrdering, top row first) and
// the stop position itself. A window of the whole machine is one ReelWindow per reel, in reel
// order.
#include <string>
#include <utility>
#include <vector>

namespace Kestrom {

class SlotGroupBehavior;

class ReelWindow {
 public:
  ReelWindow(std::vector<int> ordering_, int position_);

  std::vector<int> ordering;
  std::vector<int> revOrdering;
  int position = 0;

  // The ordering's entries joined with ", ".
  std::string ToString() const;
};

// The windows of each reel, in the order the reels were put in (reel order).
using ReelWindowMap = std::vector<std::pair<SlotGroupBehavior*, std::vector<ReelWindow>>>;

}  // namespace Kestrom
