/*
 * Derives the element's height from its parent's width, on enabling and on each size change: a
 * parent 375 wide gives 667 with the default reference.
 */
#include "game/ui/FitWidthKeepAspect.h"

#include "engine/ui/RectTransform.h"

void FitWidthKeepAspect::OnEnable() {
  rt = &GetRectTransform();
  UpdateSize();
}

void FitWidthKeepAspect::OnRectTransformDimensionsChange() { UpdateSize(); }

void FitWidthKeepAspect::UpdateSize() {
  eng::RectTransform* self = rt.TryGet();
  if (!self || updating_) return;
  eng::RectTransform* parent = self->ParentRectTransform();
  if (!parent) return;
  // Setting the size can raise OnRectTransformDimensionsChange, which calls back into this method;
  // the flag ends that recursion.
  updating_ = true;
  self->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, parent->GetRect().width / Aspect());
  updating_ = false;
}
