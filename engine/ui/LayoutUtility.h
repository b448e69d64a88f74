#pragma once
// The sizes a rectangle asks for, combined from the layout elements on its object.
#include "engine/ui/LayoutInterfaces.h"

#include <functional>

namespace eng {

class RectTransform;

class LayoutUtility {
 public:
  // axis 0 horizontal, 1 vertical. Missing values are 0; preferred is never below min.
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

  // The value of the highest-priority usable element that gives one (>= 0); the largest among
  // equal priorities; `fallback` when none does.
  static float GetLayoutProperty(const RectTransform& rect, const std::function<float(const ILayoutElement&)>& value,
                                 float fallback);
};

}  // namespace eng
