/*
 * Keeps the list of open holes and works out everything else from it on request. The targets'
 * rectangles are read again at each call, so the results follow a target that moves. For drawing,
 * LocalHoles brings them into the mask's local space and DimmedLocalRects splits the remaining
 * area into rectangles. For taps, IsRaycastLocationValid compares in screen space directly.
 */
#include "engine/ui/HighlightMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HighlightHole.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <utility>

namespace eng {

// Members are copied by hand here, so one missing from the list starts at its default in the copy;
// that is how holes_ starts empty.
HighlightMask::HighlightMask(const HighlightMask& other)
    : Image(other),
      ICanvasRaycastFilter(other),
      catchTaps_(other.catchTaps_),
      edgeSoftness_(other.edgeSoftness_),
      roundEdge_(other.roundEdge_),
      cornersEdge_(other.cornersEdge_) {}

void HighlightMask::SetEdgeSprites(SpritePtr round, SpritePtr corners) {
  roundEdge_ = std::move(round);
  cornersEdge_ = std::move(corners);
  SetDrawDirty();
}

// Does not mark the drawing dirty: no rectangle computed here depends on the softness.
void HighlightMask::SetEdgeSoftness(float value) { edgeSoftness_ = std::clamp(value, 0.f, 1.f); }

void HighlightMask::SetAlpha(float alpha) {
  Color c = GetColor();
  c.a = alpha;
  SetColor(c);
}

void HighlightMask::AddHole(HighlightHole& hole) {
  for (const Ref<HighlightHole>& h : holes_)
    if (h.TryGet() == &hole) return;
  holes_.emplace_back(&hole);
  SetDrawDirty();
}

void HighlightMask::RemoveHole(const HighlightHole& hole) {
  // Also sweeps out references whose hole no longer exists.
  std::erase_if(holes_, [&hole](const Ref<HighlightHole>& h) { return !h || h.TryGet() == &hole; });
  SetDrawDirty();
}

std::vector<HighlightHole*> HighlightMask::Holes() const {
  std::vector<HighlightHole*> out;
  for (const Ref<HighlightHole>& h : holes_)
    if (HighlightHole* hole = h.TryGet()) out.push_back(hole);
  return out;
}

std::vector<Rect> HighlightMask::HoleScreenRects() const {
  std::vector<Rect> out;
  for (HighlightHole* hole : Holes())
    if (std::optional<Rect> r = hole->ScreenRect()) out.push_back(*r);
  return out;
}

std::vector<HighlightMask::HoleEdge> HighlightMask::LocalHoles() const {
  const RectTransform* rt = dynamic_cast<const RectTransform*>(&GetGameObject().GetTransform());
  if (!rt) return {};
  const Rect whole = rt->GetRect();
  const Canvas* canvas = GetCanvas();
  const Camera* camera = canvas ? canvas->EventCamera() : nullptr;
  // Each hole as a rectangle of the mask's local space, cut to the mask.
  std::vector<HoleEdge> out;
  for (HighlightHole* hole : Holes()) {
    const std::optional<Rect> screen = hole->ScreenRect();
    if (!screen) continue;
    Vector2 a, b;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screen->Position(), camera, a) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screen->Position() + screen->Size(), camera, b))
      continue;
    // The converted corners may come out in either order, so min and max sort them before the cut.
    // With a mask from -100 to 100 and corners at 150 and 60, the hole spans 60 to 100.
    const float x0 = std::max(whole.XMin(), std::min(a.x, b.x)), x1 = std::min(whole.XMax(), std::max(a.x, b.x));
    const float y0 = std::max(whole.YMin(), std::min(a.y, b.y)), y1 = std::min(whole.YMax(), std::max(a.y, b.y));
    // A hole wholly outside the mask gives x1 <= x0 or y1 <= y0 after the cut and is dropped, as
    // is one without area.
    if (x1 > x0 && y1 > y0) out.push_back({Rect(x0, y0, x1 - x0, y1 - y0), hole->GetShape()});
  }
  return out;
}

std::vector<Rect> HighlightMask::DimmedLocalRects() const {
  const RectTransform* rt = dynamic_cast<const RectTransform*>(&GetGameObject().GetTransform());
  if (!rt) return {};
  const Rect whole = rt->GetRect();
  std::vector<Rect> cuts;
  for (const HoleEdge& hole : LocalHoles()) cuts.push_back(hole.rect);
  if (cuts.empty()) return {whole};
  // A grid over every hole edge: the cells that lie in no hole are dimmed.
  std::vector<float> xs{whole.XMin(), whole.XMax()}, ys{whole.YMin(), whole.YMax()};
  for (const Rect& c : cuts) {
    xs.insert(xs.end(), {c.XMin(), c.XMax()});
    ys.insert(ys.end(), {c.YMin(), c.YMax()});
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<Rect> out;
  for (size_t j = 0; j + 1 < ys.size(); ++j) {
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      const Rect cell(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
      // Every hole edge is a grid line, so a cell lies entirely inside or outside a hole and
      // testing its centre is enough.
      const bool inHole =
          std::any_of(cuts.begin(), cuts.end(), [&](const Rect& c) { return c.Contains(cell.Center()); });
      if (inHole) continue;
      // Joined with the cell on its left when that one is dimmed too and as tall.
      if (!out.empty() && out.back().y == cell.y && out.back().height == cell.height && out.back().XMax() == cell.x)
        out.back().width += cell.width;
      else
        out.push_back(cell);
    }
  }
  return out;
}

// False lets the tap pass through the mask; true leaves it caught.
bool HighlightMask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera*) const {
  if (!IsActiveAndEnabled()) return true;
  if (!catchTaps_) return false;
  // The full rectangle counts, borders included, whatever the hole's shape, so the dimmed corners
  // of a round hole let taps through too.
  for (const Rect& hole : HoleScreenRects())
    if (screenPoint.x >= hole.XMin() && screenPoint.x <= hole.XMax() && screenPoint.y >= hole.YMin() &&
        screenPoint.y <= hole.YMax())
      return false;
  return true;
}

}  // namespace eng
