#pragma once
// Base of the layout groups: arranges the active children of its rectangle (those not ignoring
// layout) inside its padding, aligned by the child alignment, and reports the sizes the
// arrangement needs as a layout element of its own.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace eng {

class RectTransform;

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  const RectOffset& Padding() const { return padding_; }
  void SetPadding(const RectOffset& padding);
  TextAnchor ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment);

  // Collects the children taking part (the base of every horizontal input pass).
  void CalculateLayoutInputHorizontal() override;
  float MinWidth() const override { return totalMin_.x; }
  float PreferredWidth() const override { return totalPreferred_.x; }
  float FlexibleWidth() const override { return totalFlexible_.x; }
  float MinHeight() const override { return totalMin_.y; }
  float PreferredHeight() const override { return totalPreferred_.y; }
  float FlexibleHeight() const override { return totalFlexible_.y; }
  int LayoutPriority() const override { return 0; }

  // The children laid out by the last pass, in order.
  std::vector<RectTransform*> RectChildren() const;
  // Whether the children taking part differ from those of the last pass (the UI system checks
  // this every frame, so added, removed, moved and (de)activated children are picked up).
  bool ChildrenChanged() const;

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup&) = default;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetDirty();
  template <class T>
  void SetProperty(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

  // 0..1 along the axis: 0 left or top, 1 right or bottom.
  float AlignmentOnAxis(int axis) const;
  // Where a block of `requiredSpaceWithoutPadding` starts along the axis, measured from the left
  // or top edge, given the padding and alignment.
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // Places a child `pos` from the left (axis 0) or top (axis 1) edge; with a size, also sizes it.
  void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor = 1.f) const;

  std::vector<Ref<RectTransform>> rectChildren_;

 private:
  std::vector<RectTransform*> CurrentChildren() const;

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  Vector2 totalMin_{0.f}, totalPreferred_{0.f}, totalFlexible_{0.f};
  std::vector<int> signature_;
};

}  // namespace eng
