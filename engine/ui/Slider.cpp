/*
 * Keeps a value within its range and mirrors it in the anchors of a fill and a handle. Pointer
 * positions become a 0..1 fraction, which is mapped to the range and passed to Set, the common
 * path for value changes; Set clamps, redraws and then notifies. Enabling clamps the value
 * directly, without an event.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace eng {

// Accepts the two limits in either order. NaN and both infinities become the lower limit, and
// halves round away from zero, so 2.5 gives 3.
float Slider::Clamp(float v) const {
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  if (next == value_) {
    // The visuals still need updating when the value stays the same, because a limit may have
    // moved: value 5 in 0..10 sits at 0.5, but at 0.25 once the maximum is 20.
    UpdateVisuals();
    return;
  }
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
  wholeNumbers_ = value;
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  if (math::Approximately(min_, max_)) return 0.f;
  return math::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(math::Lerp(min_, max_, v)); }

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = Ref<RectTransform>(rect);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = Ref<RectTransform>(rect);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = Axis();
  const float n = NormalizedValue();
  if (RectTransform* fill = fillRect_.TryGet()) {
    Image* image = fill->GetGameObject().GetComponent<Image>();
    if (image && image->GetType() == Image::Type::Filled) {
      image->SetFillAmount(n);
    } else {
      // The fill spans its parent fully across the other axis. For value 3 in 0..10 running right
      // to left, n is 0.3 and the fill covers x from 0.7 to 1, with the handle at 0.7.
      Vector2 min(0.f), max(1.f);
      if (Reversed())
        min[axis] = 1.f - n;
      else
        max[axis] = n;
      if (fill->AnchorMin() != min || fill->AnchorMax() != max) fill->SetAnchors(min, max);
    }
  }
  if (RectTransform* handle = handleRect_.TryGet()) {
    // Starts from the current anchors so that the handle keeps its placement on the other axis.
    Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
    min[axis] = max[axis] = Reversed() ? 1.f - n : n;
    if (handle->AnchorMin() != min || handle->AnchorMax() != max) handle->SetAnchors(min, max);
  }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
  // Values run along the rectangle the handle or the fill moves in, else the slider's own.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect_.TryGet()) area = h->ParentRectTransform();
  if (!area)
    if (RectTransform* f = fillRect_.TryGet()) area = f->ParentRectTransform();
  if (!area) area = &GetRectTransform();
  const Canvas* canvas = area->GetCanvas();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                canvas ? canvas->EventCamera() : nullptr, local))
    return;
  const Rect r = area->GetRect();
  const int axis = Axis();
  const float length = r.Size()[axis];
  if (length <= 0.f) return;
  // With the rectangle starting at -50 and 200 long, a local 0 gives 0.25, or 0.75 when reversed.
  // Points beyond either end stick to that end.
  float n = math::Clamp01((local[axis] - r.Position()[axis]) / length);
  if (Reversed()) n = 1.f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // The base call comes first, so selection and pressed state are handled before the value moves.
  Selectable::OnPointerDown(eventData);
  if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  UpdateFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  UpdateFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = Clamp(value_);
  UpdateVisuals();
}

}  // namespace eng

namespace eng {
void Slider::RemapReferences(const ObjectRemap& remap) {
  Selectable::RemapReferences(remap);
  remap.Remap(fillRect_);
  remap.Remap(handleRect_);
}
}  // namespace eng
