/*
 * Works in two stages on each axis. CalculateAlongAxis combines the children's sizes into the
 * group's min, preferred and flexible totals; SetChildrenAlongAxis then shares out the group's
 * actual size using those totals. Both get child sizes from GetChildSizes with the same settings,
 * so a change to how one counts padding, spacing or scale has to be matched in the other.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                           int axis, bool control,
                                                                                           bool forceExpand) const {
  ChildSizes s{};
  if (control) {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    // With min equal to preferred, the later interpolation between them leaves the child's own
    // size unchanged.
    s.min = s.preferred = child.SizeDelta()[axis];
    s.flexible = 0.f;
  }
  // Only raises the value: 0 or -1 becomes 1, while 3 stays 3.
  if (forceExpand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateAlongAxis(int axis, bool isVertical) {
  const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
  const bool control = axis == 0 ? controlWidth_ : controlHeight_;
  const bool useScale = axis == 0 ? scaleWidth_ : scaleHeight_;
  const bool forceExpand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0.f;
  // True when the axis crosses the direction of the layout: the height of a row or the width of a
  // column. Sizes there are compared, not added.
  const bool alongOtherAxis = isVertical != (axis == 1);
  const auto children = RectChildren();
  for (RectTransform* child : children) {
    ChildSizes s = GetChildSizes(*child, axis, control, forceExpand);
    if (useScale) {
      const float scale = child->LocalScale()[axis];
      s.min *= scale;
      s.preferred *= scale;
      s.flexible *= scale;
    }
    if (alongOtherAxis) {
      totalMin = std::max(s.min + padding, totalMin);
      totalPreferred = std::max(s.preferred + padding, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing_;
      totalPreferred += s.preferred + spacing_;
      totalFlexible += s.flexible;
    }
  }
  // The loop adds a spacing after each child, so the last one is taken off. Three children of 50
  // with spacing 10 and padding 20 give 20 + 180 - 10 = 190. An empty group added none and keeps
  // its padding alone.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  // Keeps the range from min to preferred from being negative when SetChildrenAlongAxis
  // interpolates over it.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = GetRectTransform().GetRect().Size()[axis];
  const bool control = axis == 0 ? controlWidth_ : controlHeight_;
  const bool useScale = axis == 0 ? scaleWidth_ : scaleHeight_;
  const bool forceExpand = axis == 0 ? forceExpandWidth_ : forceExpandHeight_;
  const float alignment = AlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
  const auto children = RectChildren();

  if (alongOtherAxis) {
    const float inner = size - padding;
    for (RectTransform* child : children) {
      const ChildSizes s = GetChildSizes(*child, axis, control, forceExpand);
      const float scale = useScale ? child->LocalScale()[axis] : 1.f;
      // With size 200 and padding 20, a child of min 50 and preferred 100 gets 180 if flexible,
      // otherwise 100. A min of 190 wins over the padding and gives 190. The inner max keeps the
      // upper bound from falling below the lower one, which std::clamp requires.
      const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.f ? size : s.preferred));
      const float start = StartOffset(axis, required * scale);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required, scale);
      } else {
        const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell * scale, child->SizeDelta()[axis], scale);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
  float flexibleMultiplier = 0.f;
  const float surplus = size - (axis == 0 ? PreferredWidth() : PreferredHeight());
  const float totalFlexible = axis == 0 ? FlexibleWidth() : FlexibleHeight();
  // Without flexible children, surplus space moves the whole row or column by the alignment.
  // Otherwise it becomes a size per flexible unit: size 400, preferred 300 and total flexible 2
  // give 50 for each unit.
  if (surplus > 0.f) {
    if (totalFlexible == 0.f)
      pos = StartOffset(axis, (axis == 0 ? PreferredWidth() : PreferredHeight()) - padding);
    else if (totalFlexible > 0.f)
      flexibleMultiplier = surplus / totalFlexible;
  }
  const float totalMin = axis == 0 ? MinWidth() : MinHeight();
  const float totalPreferred = axis == 0 ? PreferredWidth() : PreferredHeight();
  float minMaxLerp = 0.f;
  // Every child moves the same fraction from min to preferred: totals of 100 and 300 in a size of
  // 200 give 0.5, so a child of 20 to 80 gets 50. The clamp keeps children at min when the group
  // is smaller still, and they overflow. Equal totals skip the division by zero.
  if (totalMin != totalPreferred) minMaxLerp = math::Clamp01((size - totalMin) / (totalPreferred - totalMin));

  for (RectTransform* child : children) {
    const ChildSizes s = GetChildSizes(*child, axis, control, forceExpand);
    const float scale = useScale ? child->LocalScale()[axis] : 1.f;
    float childSize = math::Lerp(s.min, s.preferred, minMaxLerp);
    childSize += s.flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize, scale);
    } else {
      // The child keeps its own size, and the alignment decides how the rest of its cell is split
      // around it.
      const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell * scale, child->SizeDelta()[axis], scale);
    }
    // The step uses the scaled size, while the child is given its unscaled size and the scale
    // separately.
    pos += childSize * scale + spacing_;
  }
}

}  // namespace eng
