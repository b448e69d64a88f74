/*
 * Lets a pointer through only inside the mask's rectangle; a disabled or inactive mask restricts
 * nothing and accepts every point.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace eng {

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
  if (!IsActiveAndEnabled()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, eventCamera);
}

}  // namespace eng
