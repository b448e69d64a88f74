/*
 * Turns pointer drags into rotations of a target object. Pressing pauses the target's tween and
 * records the position, each drag event applies the movement since the previous one, and releasing
 * plays the tween again.
 */
#include "game/ui/Touch3DObjectRotation.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/PointerEventData.h"

void Touch3DObjectRotation::Awake() {
  eng::UIBehaviour::Awake();
  if (eng::GameObject* target = target3DObj.TryGet()) drill3DTween = target->GetComponent<eng::TweenAnimation>();
}

void Touch3DObjectRotation::OnPointerDown(eng::PointerEventData& eventData) {
  if (eng::TweenAnimation* tween = drill3DTween.TryGet()) tween->Pause();
  isDragging = true;
  lastPointerPosition = eventData.position;
}

void Touch3DObjectRotation::OnDrag(eng::PointerEventData& eventData) {
  eng::GameObject* target = target3DObj.TryGet();
  if (!isDragging || !target) return;
  const eng::Vector2 delta = eventData.position - lastPointerPosition;
  lastPointerPosition = eventData.position;
  eng::Transform& t = target->GetTransform();
  // A movement of (10, 4) at speed 0.5 turns 2 degrees about x, then -5 about y; world space keeps
  // both axes fixed however the object is already turned.
  t.Rotate({delta.y * rotationSpeed, 0.f, 0.f}, eng::Transform::Space::World);
  t.Rotate({0.f, -(delta.x * rotationSpeed), 0.f}, eng::Transform::Space::World);
}

void Touch3DObjectRotation::OnPointerUp(eng::PointerEventData&) {
  if (eng::TweenAnimation* tween = drill3DTween.TryGet()) tween->Play();
  isDragging = false;
}
