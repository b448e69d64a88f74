#pragma once
// A post-processing volume: the look a camera takes on when the volume is its trigger. This
// renderer draws no post-processing, so a volume holds its settings for the camera that refers
// to it and nothing more.
#include "engine/core/Component.h"

namespace eng {

class Volume : public Component {
 public:
  ENG_CLONEABLE(Volume)
  Volume() = default;
  Volume(const Volume&) = default;

  // How much of the volume applies, 0 to 1.
  float weight = 1.f;
  // Whether it applies everywhere rather than inside its bounds.
  bool isGlobal = true;
};

}  // namespace eng
