/*
 * Stores the shown target and its visible part, marking the graphic for redrawing on changes.
 */
#include "engine/ui/RawImage.h"

namespace eng {

void RawImage::SetTexture(RenderTarget* target) {
  if (texture_.TryGet() == target) return;
  texture_ = Ref<RenderTarget>(target);
  SetDrawDirty();
}

void RawImage::SetUvRect(const Rect& r) {
  uvRect_ = r;
  SetDrawDirty();
}

}  // namespace eng
