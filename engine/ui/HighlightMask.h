#pragma once
// A dimming image over its parent with see-through holes: the tutorial's highlight. It draws its
// colour (alpha included) everywhere on its rectangle except inside the holes, and it catches a
// tap only outside every hole, so a tap inside one reaches the control below. With catching
// switched off it catches nothing. Holes are kept by HighlightHole components on their targets.
//
// The edge softness (0..1, 1 fully soft) is the holes' blur as a share of their size; the window
// draws the edge pictures' own soft edge, so it is kept for whoever animates it.
//
// A shaped hole (HighlightHole::Shape) is cut as its rectangle; inside it the mask draws, in its
// own colour, an edge picture that is opaque outside the shape and clear inside: the round one
// stretched over the rectangle, the corners one sliced (its borders are the corners' radius).
// Without the picture a shaped hole stays its rectangle.
#include "engine/camera/Rect.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/HighlightHole.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <optional>
#include <vector>

namespace eng {

class HighlightHole;

class HighlightMask : public Image, public ICanvasRaycastFilter {
 public:
  ENG_CLONEABLE(HighlightMask)
  HighlightMask() = default;
  // A copy has no holes: they belong to the targets of the original.
  HighlightMask(const HighlightMask& other);

  // Whether taps outside the holes stop here (default on).
  bool CatchesTaps() const { return catchTaps_; }
  void SetCatchTaps(bool value) { catchTaps_ = value; }
  float EdgeSoftness() const { return edgeSoftness_; }
  // Clamped to [0, 1].
  void SetEdgeSoftness(float value);
  float Alpha() const { return GetColor().a; }
  void SetAlpha(float alpha);

  // The holes that are open now (their targets alive).
  std::vector<HighlightHole*> Holes() const;
  // Each hole's screen rectangle (pixels, lower-left origin); holes of targets without a
  // rectangle are left out.
  std::vector<Rect> HoleScreenRects() const;
  // The parts of the mask's own rectangle (its local space) outside every hole: what is dimmed.
  std::vector<Rect> DimmedLocalRects() const;

  struct HoleEdge {
    Rect rect;  // the hole's rectangle in the mask's local space, cut to the mask
    HighlightHole::Shape shape = HighlightHole::Shape::Rectangle;
  };
  // Every open hole with a rectangle on the mask, in the mask's local space.
  std::vector<HoleEdge> LocalHoles() const;
  // The edge pictures of round and rounded-corner holes (either may be null: no edge drawn).
  void SetEdgeSprites(SpritePtr round, SpritePtr corners);
  const SpritePtr& RoundEdgeSprite() const { return roundEdge_; }
  const SpritePtr& CornersEdgeSprite() const { return cornersEdge_; }

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

 private:
  friend class HighlightHole;
  void AddHole(HighlightHole& hole);
  void RemoveHole(const HighlightHole& hole);

  std::vector<Ref<HighlightHole>> holes_;
  bool catchTaps_ = true;
  float edgeSoftness_ = 1.f;
  SpritePtr roundEdge_, cornersEdge_;
};

}  // namespace eng
