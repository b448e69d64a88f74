/*
 * Stores a centre and half sizes and derives the corners on request; building from corners and
 * growing the box both go through FromMinMax.
 */
#pragma once
// An axis-aligned box in world space: its centre and half its size.
#include "engine/core/Math.h"

namespace eng {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};

  Bounds() = default;
  // Takes the full size but stores half: corners 1 and 5 on an axis give centre 3 and extent 2.
  Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

  Vector3 Size() const { return extents * 2.f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  // Faces inclusive.
  bool Contains(const Vector3& p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Boxes that only touch at a face count as intersecting.
  bool Intersects(const Bounds& o) const {
    const Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  // Growing a default box keeps the origin inside, since it starts as a point there; start from
  // the first point instead.
  void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
};

}  // namespace eng
