#pragma once
// A UI element that shows an off-screen target (what a camera drew into it, see
// eng::RenderTexture) stretched over its rectangle, tinted by its colour. `uvRect` is the part of
// the target shown, (0, 0) its lower-left corner. Without a target nothing is drawn.
#include "engine/camera/Rect.h"
#include "engine/camera/RenderTarget.h"
#include "engine/ui/Graphic.h"

namespace eng {

class RawImage : public Graphic {
 public:
  ENG_CLONEABLE(RawImage)
  RawImage() = default;
  RawImage(const RawImage&) = default;

  RenderTarget* Texture() const { return texture_.TryGet(); }
  void SetTexture(RenderTarget* target);
  const Rect& UvRect() const { return uvRect_; }
  void SetUvRect(const Rect& r);

 private:
  Ref<RenderTarget> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace eng
