/*
 * Turns camera settings into pixel rectangles, coordinate conversions and render matrices. Enabled
 * cameras enter the engine's CameraRegistry, which Main and AllCameras read. Screen conversions
 * pass through viewport space using PixelRect, and viewport conversions go to and from world space
 * using ViewExtent, which in turn needs the aspect of that same rectangle. The lens shift enters
 * the viewport conversions and the projection matrix separately, so a change to its meaning must
 * be made in all of them to keep picking and drawing aligned.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace eng {

Camera* Camera::Main() {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  for (Camera* c : e->Service<CameraRegistry>().Cameras())
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  Engine* e = Engine::TryGet();
  return e ? e->Service<CameraRegistry>().Cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() { Engine::Get().Service<CameraRegistry>().Add(*this); }
void Camera::OnDisable() {
  // Does nothing when the engine has no registry, whereas enabling asks for the service outright.
  if (auto* reg = Engine::Get().TryService<CameraRegistry>()) reg->Remove(*this);
}

void Camera::SetFieldOfView(float degrees) {
  // The negated test also refuses NaN.
  if (!(degrees > 0.f && degrees < 180.f))
    throw std::invalid_argument(fmt::format("Camera::SetFieldOfView: {} degrees is outside (0, 180)", degrees));
  fieldOfView_ = degrees;
}

void Camera::SetOrthographicSize(float size) {
  if (!(size > 0.f) || !std::isfinite(size))
    throw std::invalid_argument(fmt::format("Camera::SetOrthographicSize: size {} must be positive", size));
  orthographicSize_ = size;
}

void Camera::SetLensShift(const Vector2& shift) {
  if (!std::isfinite(shift.x) || !std::isfinite(shift.y))
    throw std::invalid_argument(fmt::format("Camera::SetLensShift: ({}, {}) is not finite", shift.x, shift.y));
  lensShift_ = shift;
}

void Camera::CheckPlanes(float nearPlane, float farPlane) const {
  // Shared by both plane setters; equal planes are refused because the projection divides by their
  // difference.
  if (!std::isfinite(nearPlane) || !std::isfinite(farPlane) || !(nearPlane < farPlane))
    throw std::invalid_argument(
        fmt::format("Camera: clip planes near {} and far {} need finite values with near < far", nearPlane, farPlane));
}

void Camera::SetNearClipPlane(float distance) {
  // Each setter checks against the other plane's stored value, so the order matters when both
  // move: going from 0.3 and 1000 to 2000 and 3000 works only with far set first.
  CheckPlanes(distance, far_);
  if (!orthographic_ && !(distance > 0.f))
    throw std::invalid_argument(
        fmt::format("Camera::SetNearClipPlane: a perspective camera needs near > 0, got {}", distance));
  near_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
  CheckPlanes(near_, distance);
  far_ = distance;
}

Rect Camera::PixelRect() const {
  float w = 0, h = 0;
  if (const RenderTarget* t = TargetTexture()) {
    w = static_cast<float>(t->Width());
    h = static_cast<float>(t->Height());
  } else if (const Engine* e = Engine::TryGet()) {
    w = static_cast<float>(e->ScreenWidth());
    h = static_cast<float>(e->ScreenHeight());
  }
  // Clamps the edges rather than the width, so a viewport spanning -0.5 to 0.5 on an 800 pixel
  // wide target becomes x 0, width 400. With neither target nor engine the size is 0 and the
  // rectangle is empty.
  const float x0 = std::clamp(rect_.XMin(), 0.f, 1.f), x1 = std::clamp(rect_.XMax(), 0.f, 1.f);
  const float y0 = std::clamp(rect_.YMin(), 0.f, 1.f), y1 = std::clamp(rect_.YMax(), 0.f, 1.f);
  return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
  const Rect r = PixelRect();
  // The fallback of 1 keeps the view's half width usable as a divisor when there are no pixels.
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.f;
}

std::vector<Camera*> Camera::Stack() const {
  // Prunes destroyed cameras even though the method is const, which is why the list is mutable.
  std::erase_if(stack_, [](const Ref<Camera>& r) { return !r; });
  std::vector<Camera*> out;
  for (const auto& r : stack_) out.push_back(r.TryGet());
  return out;
}

void Camera::AddToStack(Camera& overlay) {
  if (&overlay == this) throw std::invalid_argument("Camera::AddToStack: a camera cannot stack itself");
  if (!StackContains(overlay)) stack_.emplace_back(overlay);
}

void Camera::RemoveFromStack(const Camera& overlay) {
  // Takes the chance to drop destroyed cameras as well.
  std::erase_if(stack_, [&](const Ref<Camera>& r) { return !r || r.TryGet() == &overlay; });
}

bool Camera::StackContains(const Camera& overlay) const {
  return std::any_of(stack_.begin(), stack_.end(), [&](const Ref<Camera>& r) { return r.TryGet() == &overlay; });
}

// ---- Conversions. Camera space here: x right, y up, z forward (distance in front).

namespace {
// Half extents of the view at distance 1 (perspective) or absolute (orthographic).
struct Extent {
  float halfWidth, halfHeight;
};
}  // namespace

static Extent ViewExtent(const Camera& c) {
  // The perspective value is the tangent of half the angle: 60 degrees gives about 0.577 units of
  // half height for each unit of distance.
  const float half = c.Orthographic() ? c.OrthographicSize() : std::tan(c.FieldOfView() * math::kDeg2Rad * 0.5f);
  return {half * c.Aspect(), half};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  const Extent e = ViewExtent(*this);
  // A perspective view widens with distance, so the offsets scale with z; at z 0 every viewport
  // point falls on the camera's position.
  const float scale = orthographic_ ? 1.f : v.z;
  // Maps 0 to 1 onto -1 to 1 after adding the shift. With a 90 degree view, aspect 1 and no shift,
  // (0.75, 0.5, 10) gives local x 0.5 x 1 x 10 = 5.
  const Vector3 local((2.f * (v.x + lensShift_.x) - 1.f) * e.halfWidth * scale,
                      (2.f * (v.y + lensShift_.y) - 1.f) * e.halfHeight * scale, v.z);
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform& t = GetTransform();
  // Undoes the translation before the rotation, the reverse of ViewportToWorldPoint.
  const Vector3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  const Extent e = ViewExtent(*this);
  float w = 1.f;
  if (!orthographic_) {
    w = local.z;
    // A point level with the camera has no projection; the smallest normal float keeps the divisor
    // from being zero, at the price of huge coordinates.
    if (w == 0.f) w = std::numeric_limits<float>::min();
  }
  // Exact reverse of the mapping above: local x 5 at depth 10 with half width 1 gives (0.5 + 1) x
  // 0.5 = 0.75. The shift comes off last because it was added first.
  return {(local.x / (w * e.halfWidth) + 1.f) * 0.5f - lensShift_.x,
          (local.y / (w * e.halfHeight) + 1.f) * 0.5f - lensShift_.y, local.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const Rect r = PixelRect();
  // An empty rectangle gives 0 instead of a division by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  const Rect r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Vector3 Camera::WorldToScreenPoint(const Vector3& w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  // The caller's z is replaced by the near distance, so the ray starts on the near plane.
  const Vector3 start = ViewportToWorldPoint(Vector3(v.x, v.y, near_));
  if (orthographic_) return Ray(start, GetTransform().Forward());
  // The direction needs a near distance other than 0; otherwise both points coincide and leave no
  // direction.
  return Ray(start, start - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Matrix4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  const Matrix4 cameraToWorld = glm::translate(Matrix4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
  // The mirror is applied after the move into camera space: a point 10 units ahead ends at z -10,
  // as the OpenGL projections below expect.
  return glm::scale(Matrix4(1.f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix() const {
  const Extent e = ViewExtent(*this);
  // The shift moves the view window by whole view sizes: 2 x shift x half extent.
  const float dx = 2.f * lensShift_.x * e.halfWidth, dy = 2.f * lensShift_.y * e.halfHeight;
  if (orthographic_)
    return glm::ortho(-e.halfWidth + dx, e.halfWidth + dx, -e.halfHeight + dy, e.halfHeight + dy, near_, far_);
  // An unshifted view is symmetric, so the plain perspective matrix is enough.
  if (dx == 0.f && dy == 0.f) return glm::perspective(fieldOfView_ * math::kDeg2Rad, Aspect(), near_, far_);
  // The extents hold at distance 1, while frustum wants the window on the near plane, hence the
  // factor near_. With half height 1 and shift y -0.2, dy is -0.4 and the window runs from -1.4 to
  // 0.6 before scaling.
  return glm::frustum((-e.halfWidth + dx) * near_, (e.halfWidth + dx) * near_, (-e.halfHeight + dy) * near_,
                      (e.halfHeight + dy) * near_, near_, far_);
}

}  // namespace eng
