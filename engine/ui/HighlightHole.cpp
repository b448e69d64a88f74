/*
 * Links a target and its mask from both ends: this side stores the mask, the mask's list stores
 * the hole, and a new mask or the component's destruction updates both.
 */
#include "engine/ui/HighlightHole.h"

#include "engine/core/GameObject.h"
#include "engine/ui/HighlightMask.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void HighlightHole::SetMask(HighlightMask* mask) {
  // Giving the same mask again skips this removal, and AddHole then ignores the duplicate.
  if (HighlightMask* old = mask_.TryGet(); old && old != mask) old->RemoveHole(*this);
  mask_ = mask;
  if (mask) mask->AddHole(*this);
}

void HighlightHole::SetShape(Shape shape) {
  shape_ = shape;
  if (HighlightMask* mask = mask_.TryGet()) mask->SetDrawDirty();
}

std::optional<Rect> HighlightHole::ScreenRect() const {
  const auto* rt = dynamic_cast<const RectTransform*>(&GetGameObject().GetTransform());
  if (!rt) return std::nullopt;
  return rt->ScreenRect();
}

void HighlightHole::OnDestroy() {
  if (HighlightMask* mask = mask_.TryGet()) mask->RemoveHole(*this);
  mask_.Reset();
}

}  // namespace eng
