/*
 * Runs the shared row-or-column layout code as a column: each pass hands it the axis, 0 for
 * horizontal or 1 for vertical, and true for vertical stacking.
 */
#pragma once
// Children in a column, top to bottom.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  ENG_CLONEABLE(VerticalLayoutGroup)
  VerticalLayoutGroup() = default;
  VerticalLayoutGroup(const VerticalLayoutGroup&) = default;

  void CalculateLayoutInputHorizontal() override {
    // Only the horizontal pass runs this base step, ahead of the first calculation.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAlongAxis(0, true);
  }
  void CalculateLayoutInputVertical() override { CalculateAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace eng
