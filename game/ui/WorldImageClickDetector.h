#pragma once
// Maps taps on a WorldImage to the 3D objects it shows: the tap's point of the image becomes a
// viewport point of the image's object camera, and a ray through it finds the object under the
// finger (on the layers the camera renders). Clicks, presses and releases on objects, and clicks
// on empty space, are reported through virtual operations that derived detectors override.
#include "engine/camera/Ray.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIBehaviour.h"

#include <array>
#include <vector>

namespace eng {
class Camera;
class Canvas;
class RectTransform;
}  // namespace eng
class WorldImage;

class WorldImageClickDetector : public eng::UIBehaviour,
                                public eng::IPointerClickHandler,
                                public eng::IPointerDownHandler,
                                public eng::IPointerUpHandler {
 public:
  ENG_CLONEABLE(WorldImageClickDetector)
  enum class InteractionType { Click = 0, Down = 1, Up = 2 };
  static constexpr int MAX_HITS = 32;

  WorldImageClickDetector() = default;
  WorldImageClickDetector(const WorldImageClickDetector& other)
      : eng::UIBehaviour(other), worldImage(other.worldImage) {}
  void RemapReferences(const eng::ObjectRemap& remap) override;

  // Set on the asset, or the WorldImage of the same object.
  eng::Ref<WorldImage> worldImage;
  eng::Ref<eng::RectTransform> rectTransform;
  eng::Ref<eng::Canvas> parentCanvas;
  // The canvas's camera when it renders in screen-space-camera mode, else none.
  eng::Ref<eng::Camera> uiCamera;

  void OnPointerClick(eng::PointerEventData& eventData) override;
  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;

  // The nearest shown object under a screen point of the image.
  bool TryGetClickedWorldObject(const eng::Vector2& screenPoint, eng::GameObject*& hitObject, eng::RaycastHit& hitInfo);
  // Every hit under the point (at most MAX_HITS), nearest first; empty outside the image or
  // without a camera.
  std::vector<eng::RaycastHit> GetAllClickedWorldObjects(const eng::Vector2& screenPoint);
  int GetClickedWorldObjectCount(const eng::Vector2& screenPoint);
  // The local point of the image at which a 3D position shows; false (and (0, 0)) behind the
  // object camera or outside its view.
  bool WorldPositionToLocalPoint(const eng::Vector3& worldPosition, eng::Vector2& localPoint) const;
  // The screen point at which a shown object appears on the image (its collider's centre, else its
  // position); false when it does not show there.
  bool ScreenPointOfObject(const eng::GameObject& object, eng::Vector2& screenPoint) const;

  // Set-up of the shown objects: colliders for their renderers, and layers.
  void AddCollidersToWorldObjects();
  void SetWorldObjectsLayer(int layer);
  static void SetLayerRecursively(eng::GameObject* obj, int layer);

 protected:
  void Awake() override;

  virtual void OnWorldObjectClicked(eng::GameObject& clickedObject, const eng::RaycastHit& hitInfo,
                                    eng::PointerEventData& eventData);
  virtual void OnWorldObjectPointerDown(eng::GameObject& clickedObject, const eng::RaycastHit& hitInfo,
                                        eng::PointerEventData& eventData);
  virtual void OnWorldObjectPointerUp(eng::GameObject& clickedObject, const eng::RaycastHit& hitInfo,
                                      eng::PointerEventData& eventData);
  virtual void OnEmptySpaceClicked(const eng::Vector2& screenPoint, eng::PointerEventData& eventData);

 private:
  // The camera the image's canvas is seen through now (none for an overlay canvas).
  eng::Camera* EventCamera() const;
  // Steps 1-3 of the mapping: the object camera's ray through the screen point, when the point
  // falls on the image.
  bool RayThrough(const eng::Vector2& screenPoint, eng::Camera*& camera, eng::Ray& ray) const;
  int CastAll(const eng::Vector2& screenPoint);
  void Interact(InteractionType type, eng::PointerEventData& eventData);

  std::array<eng::RaycastHit, MAX_HITS> m_raycastHitBuffer{};
};
