#pragma once
// A dimming image over its parent with see-through holes: the tutorial's highlight. It draws its
// colour (alpha included) everywhere on its rectangle except inside the holes, and it catches a
// tap only outside every hole, so a tap inside one reaches the control below. With catching
// switched off it catches nothing. Holes are kept by HighlightHole components on their targets.
//
// The edge softness (0..1, 1 fully soft) is the holes' blur as a share of their size; the window
// draws hard edges, so it is kept for whoever animates it.
#include "engine/camera/Rect.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"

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

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

 private:
  friend class HighlightHole;
  void AddHole(HighlightHole& hole);
  void RemoveHole(const HighlightHole& hole);

  std::vector<Ref<HighlightHole>> holes_;
  bool catchTaps_ = true;
  float edgeSoftness_ = 1.f;
};

}  // namespace eng
