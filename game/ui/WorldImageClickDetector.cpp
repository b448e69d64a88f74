/*
 * Turns pointer events on an image into hits on the 3D objects it shows. Each handler goes through
 * Interact, which asks TryGetClickedWorldObject for the first hit and then calls the matching
 * virtual method. RayThrough does the shared mapping from screen point to image rectangle to
 * camera ray, for the single hit and for CastAll alike, while WorldPositionToLocalPoint goes the
 * other way. The rectangle reference is filled in Awake, so before that the mappings simply fail.
 * Physics finds only objects with colliders, which AddCollidersToWorldObjects can supply.
 */
#include "game/ui/WorldImageClickDetector.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/ui/WorldImage.h"

#include <algorithm>

void WorldImageClickDetector::RemapReferences(const eng::ObjectRemap& remap) { remap.Remap(worldImage); }

void WorldImageClickDetector::Awake() {
  eng::UIBehaviour::Awake();
  rectTransform = &GetRectTransform();
  // A reference set on the asset wins; the same object's WorldImage is only the fallback.
  if (!worldImage) worldImage = GetComponent<WorldImage>();
  parentCanvas = eng::Canvas::Of(GetGameObject());
  // Cleared first, so that it stays empty when there is no canvas or the canvas uses another
  // render mode.
  uiCamera.Reset();
  if (eng::Canvas* canvas = parentCanvas.TryGet())
    if (canvas->EffectiveRenderMode() == eng::CanvasRenderMode::ScreenSpaceCamera) uiCamera = canvas->WorldCamera();
}

eng::Camera* WorldImageClickDetector::EventCamera() const {
  // The canvas as it is now: the image may have been built before it was put under its canvas.
  const eng::Canvas* canvas = eng::Canvas::Of(GetGameObject());
  // The camera remembered in Awake serves only while the object is under no canvas.
  if (!canvas) return uiCamera.TryGet();
  return canvas->EventCamera();
}

bool WorldImageClickDetector::RayThrough(const eng::Vector2& screenPoint, eng::Camera*& camera, eng::Ray& ray) const {
  const WorldImage* image = worldImage.TryGet();
  const eng::RectTransform* rect = rectTransform.TryGet();
  // The camera is handed back even when a later step fails, so callers may use it only after a
  // true result.
  camera = image ? image->ObjectCamera() : nullptr;
  if (!camera || !rect) return false;
  eng::Vector2 local;
  if (!eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, EventCamera(), local))
    return false;
  const eng::Rect r = rect->GetRect();
  // An empty rectangle has no points to map and would divide by zero below.
  if (r.width <= 0 || r.height <= 0) return false;
  // Measures from the rectangle's lower corner, so the pivot does not matter: with r.x = -100 and
  // width 200, local.x = 50 gives u = 0.75. The edges 0 and 1 still count as inside.
  const float u = (local.x - r.x) / r.width;
  const float v = (local.y - r.y) / r.height;
  if (u < 0.f || u > 1.f || v < 0.f || v > 1.f) return false;
  ray = camera->ViewportPointToRay({u, v, 0.f});
  return true;
}

bool WorldImageClickDetector::TryGetClickedWorldObject(const eng::Vector2& screenPoint, eng::GameObject*& hitObject,
                                                       eng::RaycastHit& hitInfo) {
  // Both outputs are cleared first, so each failing path leaves null and an empty hit.
  hitObject = nullptr;
  hitInfo = eng::RaycastHit{};
  eng::Camera* camera = nullptr;
  eng::Ray ray;
  if (!RayThrough(screenPoint, camera, ray)) return false;
  // The ray is cast in the physics scene of the camera's own scene, which need not be the one this
  // image is in.
  const eng::PhysicsScene scene = eng::Physics::GetPhysicsScene(camera->GetGameObject().GetScene());
  eng::RaycastHit hit;
  // worldImage can be used unchecked here, since RayThrough succeeds only with a live image. The
  // search is bounded by the camera's layers and far plane; the worldObjects list is not
  // consulted.
  if (!scene.Raycast(ray.origin, ray.direction, hit, camera->FarClipPlane(), worldImage->CullingMask())) return false;
  hitObject = hit.GetGameObject();
  if (!hitObject) return false;
  hitInfo = hit;
  return true;
}

// Fills the member buffer and returns the number of hits. The next cast overwrites the buffer, so
// results that must last have to be copied out, as GetAllClickedWorldObjects does.
int WorldImageClickDetector::CastAll(const eng::Vector2& screenPoint) {
  eng::Camera* camera = nullptr;
  eng::Ray ray;
  if (!RayThrough(screenPoint, camera, ray)) return 0;
  const eng::PhysicsScene scene = eng::Physics::GetPhysicsScene(camera->GetGameObject().GetScene());
  return scene.Raycast(ray.origin, ray.direction, std::span<eng::RaycastHit>(m_raycastHitBuffer),
                       camera->FarClipPlane(), worldImage->CullingMask());
}

std::vector<eng::RaycastHit> WorldImageClickDetector::GetAllClickedWorldObjects(const eng::Vector2& screenPoint) {
  const int count = CastAll(screenPoint);
  // Copies only the entries this cast wrote; those after count may be left from an earlier one. A
  // count of 0 gives an empty vector.
  std::vector<eng::RaycastHit> hits(m_raycastHitBuffer.begin(), m_raycastHitBuffer.begin() + count);
  // Sorted here so that nearest-first does not depend on the order of the cast; equal distances
  // keep that order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const eng::RaycastHit& a, const eng::RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

int WorldImageClickDetector::GetClickedWorldObjectCount(const eng::Vector2& screenPoint) {
  return CastAll(screenPoint);
}

bool WorldImageClickDetector::WorldPositionToLocalPoint(const eng::Vector3& worldPosition,
                                                        eng::Vector2& localPoint) const {
  localPoint = {0.f, 0.f};
  const WorldImage* image = worldImage.TryGet();
  const eng::Camera* camera = image ? image->ObjectCamera() : nullptr;
  const eng::RectTransform* rect = rectTransform.TryGet();
  if (!camera || !rect) return false;
  const eng::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
  // A negative z means the point lies behind the camera, where x and y could still fall within
  // 0..1.
  if (viewport.z < 0.f || viewport.x < 0.f || viewport.x > 1.f || viewport.y < 0.f || viewport.y > 1.f) return false;
  const eng::Rect r = rect->GetRect();
  // The inverse of the step in RayThrough: with r.x = -100 and width 200, viewport x = 0.75 gives
  // 50.
  localPoint = {r.x + viewport.x * r.width, r.y + viewport.y * r.height};
  return true;
}

bool WorldImageClickDetector::ScreenPointOfObject(const eng::GameObject& object, eng::Vector2& screenPoint) const {
  screenPoint = {0.f, 0.f};
  eng::Vector3 at = object.GetTransform().Position();
  // The collider's centre is preferred because an object's origin may lie off its visible body,
  // for instance at its feet, where a ray could miss it.
  if (const auto* collider = object.GetComponent<eng::Collider>()) at = collider->GetBounds().center;
  eng::Vector2 local;
  const eng::RectTransform* rect = rectTransform.TryGet();
  if (!rect || !WorldPositionToLocalPoint(at, local)) return false;
  // Uses the same event camera as RayThrough, so the resulting point maps back to the same place
  // on the image.
  screenPoint = eng::RectTransformUtility::LocalPointToScreenPoint(*rect, local, EventCamera());
  return true;
}

void WorldImageClickDetector::Interact(InteractionType type, eng::PointerEventData& eventData) {
  eng::GameObject* object = nullptr;
  eng::RaycastHit hit;
  if (TryGetClickedWorldObject(eventData.position, object, hit)) {
    switch (type) {
      case InteractionType::Click:
        OnWorldObjectClicked(*object, hit, eventData);
        break;
      case InteractionType::Down:
        OnWorldObjectPointerDown(*object, hit, eventData);
        break;
      case InteractionType::Up:
        OnWorldObjectPointerUp(*object, hit, eventData);
        break;
    }
  } else if (type == InteractionType::Click) {
    OnEmptySpaceClicked(eventData.position, eventData);
  }
}

void WorldImageClickDetector::OnPointerClick(eng::PointerEventData& eventData) {
  Interact(InteractionType::Click, eventData);
}
void WorldImageClickDetector::OnPointerDown(eng::PointerEventData& eventData) {
  Interact(InteractionType::Down, eventData);
}
void WorldImageClickDetector::OnPointerUp(eng::PointerEventData& eventData) {
  Interact(InteractionType::Up, eventData);
}

// The default reactions do nothing, so a derived detector overrides just the ones it needs.
void WorldImageClickDetector::OnWorldObjectClicked(eng::GameObject&, const eng::RaycastHit&, eng::PointerEventData&) {}
void WorldImageClickDetector::OnWorldObjectPointerDown(eng::GameObject&, const eng::RaycastHit&,
                                                       eng::PointerEventData&) {}
void WorldImageClickDetector::OnWorldObjectPointerUp(eng::GameObject&, const eng::RaycastHit&, eng::PointerEventData&) {
}
void WorldImageClickDetector::OnEmptySpaceClicked(const eng::Vector2&, eng::PointerEventData&) {}

void WorldImageClickDetector::AddCollidersToWorldObjects() {
  const WorldImage* image = worldImage.TryGet();
  if (!image) {
    eng::Log::Warning("[WorldImageClickDetector] World image is not assigned on " + GetGameObject().Name());
    return;
  }
  int added = 0;
  for (eng::GameObject* root : image->WorldObjects()) {
    if (!root) continue;
    for (eng::MeshRenderer* renderer : root->GetComponentsInChildren<eng::MeshRenderer>()) {
      eng::GameObject& go = renderer->GetGameObject();
      // Objects that already have a collider are skipped, which keeps hand-made ones and lets a
      // repeated call add nothing to objects handled before.
      if (!renderer->Enabled() || go.GetComponent<eng::Collider>()) continue;
      const eng::MeshFilter* filter = go.GetComponent<eng::MeshFilter>();
      const eng::MeshPtr mesh = filter ? filter->GetMesh() : nullptr;
      // A mesh collider needs at least one triangle, hence three vertices. Smaller meshes get a
      // box of their bounds, and a renderer without a mesh gets a box with its default size.
      if (mesh && mesh->VertexCount() >= 3) {
        go.AddComponent<eng::MeshCollider>().SetPoints(mesh->Vertices());
      } else {
        auto& box = go.AddComponent<eng::BoxCollider>();
        if (mesh) {
          // Mesh bounds are in the object's local space, as are the box's centre and size, so no
          // transform is applied.
          box.SetCenter(mesh->GetBounds().center);
          box.SetSize(mesh->GetBounds().Size());
        }
      }
      ++added;
    }
  }
  eng::Log::Info("Collider {0}개 추가 완료", added);
}

void WorldImageClickDetector::SetWorldObjectsLayer(int layer) {
  if (const WorldImage* image = worldImage.TryGet())
    for (eng::GameObject* object : image->WorldObjects()) SetLayerRecursively(object, layer);
}

// Goes depth first through the whole subtree. The null check also covers destroyed roots, which
// SetWorldObjectsLayer passes on as they are. The chosen layer must be in the object camera's
// culling mask for the objects to be drawn and hit.
void WorldImageClickDetector::SetLayerRecursively(eng::GameObject* obj, int layer) {
  if (!obj) return;
  obj->SetLayer(layer);
  for (const auto& child : obj->Children()) SetLayerRecursively(child.get(), layer);
}
