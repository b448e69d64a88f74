#pragma once
// The marker "x{n}" beside every third block: the blocks left below it, rounded down to a
// multiple of 3.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace eng {
class WorldText;
}

class LeftBlockCount : public eng::Component {
 public:
  eng::Ref<eng::WorldText> leftBlockCountText;

  void SetLeftBlockCount(int count);
  // "x{0}" with count / 3 x 3 (towards zero; a negative count shows "x0").
  static std::string FormatLeftBlockCount(int count);
};
