#pragma once
// On a highlighted target: keeps a hole of its mask (HighlightMask) open over the target's
// rectangle until the component is destroyed (or given another mask). A target without a
// rectangle transform opens no hole. The hole takes the target's outline: its rectangle, a round
// (an ellipse filling the rectangle) or a rectangle with rounded corners; the mask draws the edge
// of a shaped hole with its edge pictures (HighlightMask::SetEdgeSprites).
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
  HighlightHole(const HighlightHole& other) : Component(), shape_(other.shape_) {}

  enum class Shape { Rectangle, Round, RoundedCorners };

  HighlightMask* Mask() const { return mask_.TryGet(); }
  Shape GetShape() const { return shape_; }
  void SetShape(Shape shape);
  // Opens the hole in `mask` (closing it in the mask before); null closes it.
  void SetMask(HighlightMask* mask);
  // The target's rectangle on the screen (pixels, lower-left origin), or none without one.
  std::optional<Rect> ScreenRect() const;

 protected:
  void OnDestroy() override;

 private:
  Ref<HighlightMask> mask_;
  Shape shape_ = Shape::Rectangle;
};

}  // namespace eng
