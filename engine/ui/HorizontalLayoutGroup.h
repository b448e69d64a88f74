/*
 * Fixes the shared layout code to a row: isVertical is false throughout, so widths are added up
 * while the height follows the largest child. Widths must be calculated before they are set, since
 * placing the row reads the stored totals.
 */
#pragma once
// Children in a row, left to right.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  ENG_CLONEABLE(HorizontalLayoutGroup)
  HorizontalLayoutGroup() = default;
  HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;

  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAlongAxis(0, false);
  }
  void CalculateLayoutInputVertical() override { CalculateAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

}  // namespace eng
