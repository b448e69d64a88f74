#pragma once
// Lets the player spin a 3D object by dragging on its UI element: vertical movement turns it
// about the world's right axis, horizontal movement about the world's up axis. The object's idle
// tween animation is paused while the finger is down.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace eng {
class TweenAnimation;
}

class Touch3DObjectRotation : public eng::UIBehaviour,
                              public eng::IPointerDownHandler,
                              public eng::IDragHandler,
                              public eng::IPointerUpHandler {
 public:
  ENG_CLONEABLE(Touch3DObjectRotation)
  Touch3DObjectRotation() = default;
  Touch3DObjectRotation(const Touch3DObjectRotation& other)
      : eng::UIBehaviour(other), target3DObj(other.target3DObj), rotationSpeed(other.rotationSpeed) {}
  void RemapReferences(const eng::ObjectRemap& remap) override { remap.Remap(target3DObj); }

  eng::Ref<eng::GameObject> target3DObj;
  float rotationSpeed = 0.5f;  // degrees per screen pixel
  eng::Ref<eng::TweenAnimation> drill3DTween;
  bool isDragging = false;
  eng::Vector2 lastPointerPosition{0.f, 0.f};

  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnDrag(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;

 protected:
  void Awake() override;
};
