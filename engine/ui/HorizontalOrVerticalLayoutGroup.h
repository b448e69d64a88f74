#pragma once
// Lays its children out in a row (horizontal) or a column (vertical), `spacing` apart.
//
// With child control on an axis the group sets the children's sizes on it from their layout
// sizes: between min and preferred as space allows, and any surplus shared by their flexible
// sizes; without it the children keep their own sizes and are only placed. Force-expand gives
// every child a flexible size of at least 1, so that surplus space is shared among them. With
// child scale the children's local scale counts in their size.
#include "engine/ui/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float v) { SetProperty(spacing_, v); }
  bool ChildForceExpandWidth() const { return forceExpandWidth_; }
  void SetChildForceExpandWidth(bool v) { SetProperty(forceExpandWidth_, v); }
  bool ChildForceExpandHeight() const { return forceExpandHeight_; }
  void SetChildForceExpandHeight(bool v) { SetProperty(forceExpandHeight_, v); }
  bool ChildControlWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool v) { SetProperty(controlWidth_, v); }
  bool ChildControlHeight() const { return controlHeight_; }
  void SetChildControlHeight(bool v) { SetProperty(controlHeight_, v); }
  bool ChildScaleWidth() const { return scaleWidth_; }
  void SetChildScaleWidth(bool v) { SetProperty(scaleWidth_, v); }
  bool ChildScaleHeight() const { return scaleHeight_; }
  void SetChildScaleHeight(bool v) { SetProperty(scaleHeight_, v); }

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

  void CalculateAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes GetChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand) const;

  float spacing_ = 0.f;
  bool forceExpandWidth_ = true, forceExpandHeight_ = true;
  bool controlWidth_ = true, controlHeight_ = true;
  bool scaleWidth_ = false, scaleHeight_ = false;
};

}  // namespace eng
