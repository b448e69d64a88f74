/*
 * Resizes a rectangle to the size its layout content reports, one axis at a time; changing a fit
 * mode, enabling or disabling only marks the layout for rebuild, and the resizing happens when
 * SetLayoutHorizontal and SetLayoutVertical are called.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  if (mode == horizontal_) return;
  horizontal_ = mode;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  if (mode == vertical_) return;
  vertical_ = mode;
  SetDirty();
}

void ContentSizeFitter::Fit(int axis) {
  const FitMode mode = axis == 0 ? horizontal_ : vertical_;
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rt = GetRectTransform();
  const float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  const auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
  // Writing only a differing size leaves an already fitted rectangle untouched.
  if (rt.GetRect().Size()[axis] != size) rt.SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }

}  // namespace eng
