#pragma once
// Clips its children to its rectangle: drawn parts outside it are hidden, and pointer events
// outside it do not reach them. The mask's own graphic is drawn only with showMaskGraphic.
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {

class Mask : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  ENG_CLONEABLE(Mask)
  Mask() = default;
  Mask(const Mask&) = default;

  bool ShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace eng
