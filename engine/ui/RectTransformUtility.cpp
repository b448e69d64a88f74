/*
 * Converts between screen pixels, world points and points on a rectangle. The queries that start
 * from a screen point build a ray, carry it into the rectangle's local space and meet it with the
 * plane z = 0 there; the boolean functions then use the part of that hit they need. The opposite
 * direction takes a local point to world space and projects it through the camera. No state is
 * kept between calls.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace eng {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, const Vector2& screenPoint) {
  if (camera) return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.f});
  return Ray({screenPoint.x, screenPoint.y, 0.f}, {0.f, 0.f, 1.f});
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  const Vector3 s = camera->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

std::optional<RectTransformUtility::PlaneHit> RectTransformUtility::IntersectRectanglePlane(const RectTransform& rect,
                                                                                            const Vector2& screenPoint,
                                                                                            const Camera* camera) {
  // The matrices read below are current only once pending changes of the parent's rectangle are
  // applied; SyncWithParent is not const, hence the cast.
  const_cast<RectTransform&>(rect).SyncWithParent();
  const Ray ray = ScreenPointToRay(camera, screenPoint);
  const Matrix4 toLocal = rect.WorldToLocalMatrix();
  const Vector3 o(toLocal * Vector4(ray.origin, 1.f));
  // w = 0 keeps translation out of the direction. It is not renormalised, so t measures the same
  // step along the local and the world ray.
  const Vector3 d(toLocal * Vector4(ray.direction, 0.f));
  if (std::fabs(d.z) < 1e-12f || !std::isfinite(d.z)) return std::nullopt;
  // Solves o.z + t * d.z = 0: with o.z = -10 and d.z = 2, t is 5.
  const float t = -o.z / d.z;
  const Vector3 local = o + d * t;
  const Vector3 world(rect.LocalToWorldMatrix() * Vector4(local.x, local.y, 0.f, 1.f));
  const float distance = glm::dot(world - ray.origin, ray.direction);
  // Without a camera the ray starts at z = 0, so a rectangle at z = -5 gives a negative distance
  // and still has to count as hit.
  if (camera && distance < 0.f) return std::nullopt;
  return PlaneHit{{local.x, local.y}, world, camera ? distance : 0.f};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  const auto hit = IntersectRectanglePlane(rect, screenPoint, camera);
  if (!hit) return false;
  localPoint = hit->local;
  return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  const auto hit = IntersectRectanglePlane(rect, screenPoint, camera);
  if (!hit) return false;
  worldPoint = hit->world;
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
  const auto hit = IntersectRectanglePlane(rect, screenPoint, camera);
  if (!hit) return false;
  // The bounds are relative to the pivot, as the hit is: a width of 100 with a centred pivot spans
  // -50 to 50, and x = 50 is inside.
  const Rect r = rect.GetRect();
  return hit->local.x >= r.XMin() && hit->local.x <= r.XMax() && hit->local.y >= r.YMin() && hit->local.y <= r.YMax();
}

bool RectTransformUtility::WorldToLocalPointInRectangle(const RectTransform& rect, const Camera* worldCamera,
                                                        const Vector3& worldPoint, const Camera* rectCamera,
                                                        Vector2& localPoint) {
  // Going by way of the screen finds the point of the rectangle that appears under the world
  // point, even when the two are seen through different cameras.
  return ScreenPointToLocalPointInRectangle(rect, WorldToScreenPoint(worldCamera, worldPoint), rectCamera, localPoint);
}

Vector2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, const Vector2& localPoint,
                                                      const Camera* camera) {
  const_cast<RectTransform&>(rect).SyncWithParent();
  return WorldToScreenPoint(camera, rect.TransformPoint({localPoint.x, localPoint.y, 0.f}));
}

}  // namespace eng
