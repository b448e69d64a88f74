#pragma once
// A world object of the package that takes touches: the engine's event system routes pointer and
// drag events to it through the physics raycaster (the object needs a collider), and it passes
// them on as notifications with the touch data. DragEnter / DragExit: a drag passes over it;
// DragDrop: a drag that began on it ends.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "game/slot/kestrom/Notification.h"

namespace Kestrom {

class TouchPadMessageTarget : public eng::Component,
                              public eng::IPointerDownHandler,
                              public eng::IPointerUpHandler,
                              public eng::IPointerEnterHandler,
                              public eng::IPointerExitHandler,
                              public eng::IBeginDragHandler,
                              public eng::IDragHandler,
                              public eng::IEndDragHandler {
 public:
  using TouchEvent = Notification<const eng::PointerEventData&>;
  ENG_CLONEABLE(TouchPadMessageTarget)
  TouchPadMessageTarget() = default;
  // A copy takes the settings, not the listeners.
  TouchPadMessageTarget(const TouchPadMessageTarget& other) : eng::Component(other), dataIcon(other.dataIcon) {}
  void RemapReferences(const eng::ObjectRemap& remap) override { remap.Remap(dataIcon); }

  TouchEvent PointerDownEvent;
  TouchEvent DragBeginEvent;
  TouchEvent DragEnterEvent;
  TouchEvent DragExitEvent;
  TouchEvent DragDropEvent;
  TouchEvent PointerUpEvent;
  TouchEvent DragEvent;
  // What a drag from this target carries.
  eng::Ref<eng::GameObject> dataIcon;

  void OnPointerDown(eng::PointerEventData& eventData) override { PointerDownEvent.Invoke(eventData); }
  void OnPointerUp(eng::PointerEventData& eventData) override { PointerUpEvent.Invoke(eventData); }
  void OnPointerEnter(eng::PointerEventData& eventData) override {
    if (eventData.dragging) DragEnterEvent.Invoke(eventData);
  }
  void OnPointerExit(eng::PointerEventData& eventData) override {
    if (eventData.dragging) DragExitEvent.Invoke(eventData);
  }
  void OnBeginDrag(eng::PointerEventData& eventData) override { DragBeginEvent.Invoke(eventData); }
  void OnDrag(eng::PointerEventData& eventData) override { DragEvent.Invoke(eventData); }
  void OnEndDrag(eng::PointerEventData& eventData) override { DragDropEvent.Invoke(eventData); }
};

}  // namespace Kestrom
