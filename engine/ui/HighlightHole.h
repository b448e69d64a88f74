#pragma once
// On a highlighted target: keeps a hole of its mask (HighlightMask) open over the target's
// rectangle until the component is destroyed (or given another mask). A target without a
// rectangle transform opens no hole.
#include "engine/camera/Rect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <optional>

namespace eng {

class HighlightMask;

class HighlightHole : public Component {
 public:
  ENG_CLONEABLE(HighlightHole)
  HighlightHole() = default;
  // A copy opens no hole until it is given a mask.
  HighlightHole(const HighlightHole&) : Component() {}

  HighlightMask* Mask() const { return mask_.TryGet(); }
  // Opens the hole in `mask` (closing it in the mask before); null closes it.
  void SetMask(HighlightMask* mask);
  // The target's rectangle on the screen (pixels, lower-left origin), or none without one.
  std::optional<Rect> ScreenRect() const;

 protected:
  void OnDestroy() override;

 private:
  Ref<HighlightMask> mask_;
};

}  // namespace eng
