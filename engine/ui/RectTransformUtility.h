#pragma once
// Conversions between screen points, world points and points of a rectangle.
//
// `camera` is the camera the rectangle's canvas is seen through (Canvas::EventCamera); null
// means an overlay canvas, whose world space is screen pixels: the screen point (x, y) is the
// world point (x, y) and rays run along +z.
#include "engine/camera/Ray.h"
#include "engine/core/Math.h"

#include <optional>

namespace eng {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The ray through a screen point: from the camera, or along +z from (x, y, 0) without one.
  static Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint);
  // The screen point at which a world point shows: through the camera, or its x and y without one.
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);

  // The point of the rectangle's plane under a screen point, in the rectangle's local space.
  // False when the ray runs parallel to the plane or, with a camera, meets it behind the camera.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  // The same point in world space.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector3& worldPoint);
  // Whether the screen point falls on the rectangle (edges included).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera);
  // A world point seen through `worldCamera` (null: its x and y are screen pixels), as a local
  // point of `rect`, whose canvas is seen through `rectCamera`.
  static bool WorldToLocalPointInRectangle(const RectTransform& rect, const Camera* worldCamera,
                                           const Vector3& worldPoint, const Camera* rectCamera, Vector2& localPoint);
  // A local point of `rect` as a screen point.
  static Vector2 LocalPointToScreenPoint(const RectTransform& rect, const Vector2& localPoint, const Camera* camera);

  // Where the ray through a screen point meets the rectangle's plane: local point, world point
  // and distance along the ray.
  struct PlaneHit {
    Vector2 local;
    Vector3 world;
    float distance;
  };
  static std::optional<PlaneHit> IntersectRectanglePlane(const RectTransform& rect, const Vector2& screenPoint,
                                                         const Camera* camera);
};

}  // namespace eng
