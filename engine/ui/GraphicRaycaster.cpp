/*
 * Finds the event camera through the canvas on the same object, null without one, and starts the
 * event system on waking.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace eng {

void GraphicRaycaster::Awake() {
  UIBehaviour::Awake();
  EventSystem::Get();
}

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::EventCamera() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->EventCamera() : nullptr;
}

}  // namespace eng
