#pragma once
// A slider: a value between a minimum and a maximum (optionally whole numbers), shown by a fill
// rectangle and a handle, set by pressing or dragging along its rectangle.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace eng {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  ENG_CLONEABLE(Slider)
  void RemapReferences(const ObjectRemap& remap) override;
  Slider() = default;
  Slider(const Slider&) = default;

  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float MinValue() const { return min_; }
  void SetMinValue(float v);
  float MaxValue() const { return max_; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);
  // Clamped to [min, max] and rounded when whole numbers are on; listeners hear of changes.
  float Value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as 0..1 between min and max (0 when they are equal).
  float NormalizedValue() const;
  void SetNormalizedValue(float v);

  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction d);
  // The fill stretches from the start to the value; a filled image on it gets the fill amount.
  RectTransform* FillRect() const { return fillRect_.TryGet(); }
  void SetFillRect(RectTransform* rect);
  // The handle sits at the value.
  RectTransform* HandleRect() const { return handleRect_.TryGet(); }
  void SetHandleRect(RectTransform* rect);

  UIEvent<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateFromPointer(const PointerEventData& eventData);
  int Axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

  float min_ = 0.f, max_ = 1.f, value_ = 0.f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

}  // namespace eng
