#pragma once
// A scroll view: its content rectangle (a child of the viewport) moves inside the viewport when
// dragged, horizontally and/or vertically. Clamped movement keeps the content covering the
// viewport; elastic movement lets it overshoot by half the drag and springs back over
// `elasticity` seconds; unrestricted movement has no limits. With inertia the content keeps
// moving after release, slowing by `decelerationRate` per second. All timing is unscaled.
//
// Normalised positions run from 0 (left, bottom) to 1 (right, top); content smaller than the
// viewport counts as the viewport's size, placed by its pivot.
#include "engine/camera/Rect.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  ENG_CLONEABLE(ScrollRect)
  void RemapReferences(const ObjectRemap& remap) override;
  ScrollRect() = default;
  ScrollRect(const ScrollRect&) = default;

  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* Content() const { return content_.TryGet(); }
  void SetContent(RectTransform* content) { content_ = Ref<RectTransform>(content); }
  // The viewport set, else the scroll view's own rectangle.
  RectTransform& Viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_ = Ref<RectTransform>(viewport); }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType GetMovementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  float Elasticity() const { return elasticity_; }
  // Throws for a value that is not positive.
  void SetElasticity(float seconds);
  bool Inertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  float DecelerationRate() const { return decelerationRate_; }
  // Clamped to [0, 1].
  void SetDecelerationRate(float rate);

  Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(const Vector2& value);
  float HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
  float VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(const Vector2& v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2(0.f); }
  bool IsDragging() const { return dragging_; }

  // The content's bounds in the viewport's space (at least the viewport's size) and the viewport's rectangle.
  Rect ContentBounds() const;
  Rect ViewBounds() const;

  // Fired with the normalised position when the content has moved (checked once per frame).
  UIEvent<Vector2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedOnAxis(float value, int axis);
  // What the content must move by (after moving it by `delta`) to be back inside the limits.
  Vector2 CalculateOffset(const Vector2& delta) const;
  void MoveContentTo(Vector2 anchored);
  bool LocalPoint(const Vector2& screen, Vector2& local) const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true, vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  Vector2 velocity_{0.f};
  bool dragging_ = false;
  Vector2 pointerStart_{0.f};
  Vector2 contentStart_{0.f};
  Vector2 previousPosition_{0.f};
};

}  // namespace eng
