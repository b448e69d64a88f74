/*
 * Answers what min, preferred and flexible size a rectangle asks for along one axis. Each query
 * picks the width or height getter for its axis and hands it to GetLayoutProperty, which weighs
 * the answers of the object's usable layout elements by priority. Results are computed anew on
 * each call; nothing is cached here.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/ui/ComponentQuery.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace eng {

float LayoutUtility::GetLayoutProperty(const RectTransform& rect,
                                       const std::function<float(const ILayoutElement&)>& value, float fallback) {
  float result = fallback;
  int best = std::numeric_limits<int>::min();
  for (const ILayoutElement* e : ui::UsableComponents<ILayoutElement>(rect.GetGameObject())) {
    const float v = value(*e);
    // Written as a negation so that NaN is skipped as well as negative values. This comes before
    // the priority test, so an element that gives no value cannot block one of lower priority.
    if (!(v >= 0.f)) continue;
    const int priority = e->LayoutPriority();
    if (priority > best) {
      best = priority;
      result = v;
    } else if (priority == best && v > result) {
      result = v;
    }
  }
  return result;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetLayoutProperty(
                         rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.f)
                   : GetLayoutProperty(
                         rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float pref = axis == 0 ? GetLayoutProperty(
                                     rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.f)
                               : GetLayoutProperty(
                                     rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.f);
  // A min of 50 with a preferred size of 30 yields 50.
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetLayoutProperty(
                         rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.f)
                   : GetLayoutProperty(
                         rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.f);
}

}  // namespace eng
