#pragma once
// Sizes its own rectangle to the min or preferred size of the layout elements on its object
// (a text's content, a layout group's children), along each axis it is set to fit. The
// rectangle grows and shrinks around its pivot.
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  ENG_CLONEABLE(ContentSizeFitter)
  ContentSizeFitter() = default;
  ContentSizeFitter(const ContentSizeFitter&) = default;

  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode HorizontalFit() const { return horizontal_; }
  void SetHorizontalFit(FitMode mode);
  FitMode VerticalFit() const { return vertical_; }
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void Fit(int axis);
  void SetDirty();

  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace eng
