/*
 * Finds the canvas that governs an object and fits a root canvas's rectangle to the screen or its
 * camera. Root, scale and sorting queries walk up the parents on every call, so reparenting or
 * disabling a canvas takes effect without any cache to refresh. Setters that affect the layout
 * call UpdateRootRect at once on an active canvas; otherwise OnEnable does so after registering
 * with the UI system.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UISystem.h"

#include <cmath>
#include <stdexcept>

namespace eng {

// Disabled canvases are passed over, so the next enabled one further up takes their place.
Canvas* Canvas::Of(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->Parent())
    for (Canvas* c : g->GetComponents<Canvas>())
      if (c->Enabled()) return c;
  return nullptr;
}

// Starts at the parent object, so another canvas on the same object never counts as a parent.
Canvas* Canvas::ParentCanvas() const {
  const GameObject* parent = GetGameObject().Parent();
  return parent ? Of(*parent) : nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas& Canvas::RootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->ParentCanvas()) c = p;
  return *c;
}

const Canvas& Canvas::RootCanvas() const { return const_cast<Canvas*>(this)->RootCanvas(); }

CanvasRenderMode Canvas::EffectiveRenderMode() const { return RootCanvas().renderMode_; }

// Climbs until a canvas overrides sorting or has no parent. With a plain canvas inside an
// overriding one inside a root, the plain one sorts with the overriding one, not the root.
const Canvas& Canvas::SortingCanvas() const {
  const Canvas* c = this;
  while (!c->overrideSorting_) {
    const Canvas* p = c->ParentCanvas();
    if (!p) break;
    c = p;
  }
  return *c;
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
  // On a nested canvas the mode is only stored; it takes effect if the canvas becomes a root.
  renderMode_ = mode;
  if (IsActiveAndEnabled()) UpdateRootRect();
}

void Canvas::SetWorldCamera(Camera* camera) {
  worldCamera_ = Ref<Camera>(camera);
  if (IsActiveAndEnabled()) UpdateRootRect();
}

void Canvas::SetPlaneDistance(float distance) {
  // Written as a negation so that NaN throws too, before the stored distance changes.
  if (!(distance > 0.f) || !std::isfinite(distance))
    throw std::invalid_argument("Canvas::SetPlaneDistance: distance " + std::to_string(distance) + " must be positive");
  planeDistance_ = distance;
  if (IsActiveAndEnabled()) UpdateRootRect();
}

void Canvas::SetSortingLayerName(const std::string& name) {
  if (SortingLayer::NameToID(name) < 0) {
    Log::Warning("[Canvas] Sorting layer \"{}\" is not defined; canvas \"{}\" uses \"Default\"", name,
                 GetGameObject().Name());
    // An unknown name replaces the earlier layer rather than leaving it in place.
    sortingLayerName_ = "Default";
    return;
  }
  sortingLayerName_ = name;
}

int Canvas::SortingLayerID() const {
  // Looked up on each call because only the name is stored; a name that no longer resolves yields
  // the default id.
  const int id = SortingLayer::NameToID(sortingLayerName_);
  return id < 0 ? SortingLayer::kDefaultId : id;
}

void Canvas::SetSortingLayerID(int id) {
  const std::string name = SortingLayer::IDToName(id);
  if (name.empty()) {
    Log::Warning("[Canvas] Sorting layer id {} is not defined; canvas \"{}\" uses \"Default\"", id,
                 GetGameObject().Name());
    sortingLayerName_ = "Default";
    return;
  }
  sortingLayerName_ = name;
}

float Canvas::ScaleFactor() const { return RootCanvas().scaleFactor_; }

void Canvas::SetScaleFactor(float factor) {
  if (!(factor > 0.f) || !std::isfinite(factor))
    throw std::invalid_argument("Canvas::SetScaleFactor: factor " + std::to_string(factor) + " must be positive");
  scaleFactor_ = factor;
  if (IsActiveAndEnabled()) UpdateRootRect();
}

void Canvas::SetReferencePixelsPerUnit(float ppu) {
  if (!(ppu > 0.f) || !std::isfinite(ppu))
    throw std::invalid_argument("Canvas::SetReferencePixelsPerUnit: " + std::to_string(ppu) + " must be positive");
  // The root rectangle does not depend on this value, so no layout update follows.
  referencePixelsPerUnit_ = ppu;
}

Camera* Canvas::EventCamera() const {
  const Canvas& root = RootCanvas();
  switch (root.renderMode_) {
    case CanvasRenderMode::ScreenSpaceOverlay:
      return nullptr;
    case CanvasRenderMode::ScreenSpaceCamera:
      return root.WorldCamera();
    case CanvasRenderMode::WorldSpace:
      return root.WorldCamera() ? root.WorldCamera() : Camera::Main();
  }
  return nullptr;
}

Vector2 Canvas::PixelSize() const {
  const Canvas& root = RootCanvas();
  // Without a camera this falls through to the screen size, as for an overlay.
  if (root.renderMode_ == CanvasRenderMode::ScreenSpaceCamera)
    if (const Camera* cam = root.WorldCamera())
      return {static_cast<float>(cam->PixelWidth()), static_cast<float>(cam->PixelHeight())};
  const Engine& e = Engine::Get();
  return {static_cast<float>(e.ScreenWidth()), static_cast<float>(e.ScreenHeight())};
}

namespace {
// The tolerance grows with the size of `b`: about 0.0001 near zero, about 0.1 at length 1000.
bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) <= 1e-4f * (1.f + glm::length(b)); }
}  // namespace

void Canvas::UpdateRootRect() {
  // Nested and world-space canvases keep the rectangle they were given.
  if (!IsRootCanvas() || renderMode_ == CanvasRenderMode::WorldSpace) return;
  const Vector2 pixels = PixelSize();
  // An active scaler overwrites a factor set by hand at every update.
  if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
    scaleFactor_ = scaler->ComputeScaleFactor(pixels);

  RectTransform& rt = GetRectTransform();
  // With both anchors at one point, the size delta is the full size. Properties are written only
  // when they differ, so an unchanged canvas is not touched every frame.
  if (rt.AnchorMin() != Vector2(0.f) || rt.AnchorMax() != Vector2(0.f)) rt.SetAnchors(Vector2(0.f), Vector2(0.f));
  if (rt.Pivot() != Vector2(0.5f)) rt.SetPivot(Vector2(0.5f));
  // A 1920x1080 screen at factor 2 gives a 960x540 rectangle, which the scale of 2 below brings
  // back to full size.
  const Vector2 size = pixels / scaleFactor_;
  if (rt.SizeDelta() != size) rt.SetSizeDelta(size);

  Vector3 position(pixels.x * 0.5f, pixels.y * 0.5f, 0.f);
  Quaternion rotation(1, 0, 0, 0);
  float worldScale = scaleFactor_;
  const Camera* cam = renderMode_ == CanvasRenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
  if (cam && pixels.y > 0.f) {
    const Rect pr = cam->PixelRect();
    const Vector2 centre = pr.Center();
    position = cam->ScreenToWorldPoint({centre.x, centre.y, planeDistance_});
    rotation = cam->GetTransform().Rotation();
    // Height of the camera's view at the plane: an orthographic size of 5 gives 10, a 60 degree
    // field of view at distance 100 gives about 115.5.
    const float viewHeight = cam->Orthographic()
                                 ? 2.f * cam->OrthographicSize()
                                 : 2.f * planeDistance_ * std::tan(cam->FieldOfView() * 0.5f * math::kDeg2Rad);
    // World units per pixel times the scale factor, so the rectangle's height exactly fills the
    // view height.
    worldScale = viewHeight / pixels.y * scaleFactor_;
  }
  if (!Near(rt.Position(), position)) rt.SetPosition(position);
  // The absolute value is needed because a quaternion and its negation are the same rotation.
  if (std::fabs(glm::dot(rt.Rotation(), rotation)) < 1.f - 1e-6f) rt.SetRotation(rotation);
  Vector3 parentScale(1.f);
  if (const Transform* p = rt.Parent()) parentScale = p->LossyScale();
  Vector3 local(worldScale);
  // Cancels the parent's scale: a world scale of 1 under a parent scaled by 2 needs a local 0.5.
  // An axis with zero parent scale keeps the world scale, avoiding a division by zero.
  for (int i = 0; i < 3; ++i)
    if (parentScale[i] != 0.f) local[i] = worldScale / parentScale[i];
  if (!Near(rt.LocalScale(), local)) rt.SetLocalScale(local);
}

void Canvas::Awake() {
  UIBehaviour::Awake();
  // A stored name may not match a defined layer, so it is checked again here.
  if (SortingLayer::NameToID(sortingLayerName_) < 0) sortingLayerName_ = "Default";
}

void Canvas::OnEnable() {
  UISystem::Get().AddCanvas(*this);
  UpdateRootRect();
}

void Canvas::OnDisable() {
  // The UI system may not exist at this point, and then there is nothing to unregister from.
  if (UISystem* ui = UISystem::TryGet()) ui->RemoveCanvas(*this);
}

}  // namespace eng

namespace eng {
// The camera is the only object reference this class declares; another one would have to be
// remapped here too.
void Canvas::RemapReferences(const ObjectRemap& remap) { remap.Remap(worldCamera_); }
}  // namespace eng
