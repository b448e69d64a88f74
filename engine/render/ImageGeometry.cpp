/*
 * Builds the triangles of images by appending vertices to the caller's list, which is not cleared
 * first. Shapes are worked out in a unit square, where (0, 0) is the lower left, and At turns such
 * a point into a world position and a texture coordinate together, so the picture stays in step
 * with the shape. Sliced and the straight fills are made of Quad calls, while the radial fills
 * build a fan whose outer points come from Boundary.
 */
#include "engine/render/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

Vertex2D At(const Rect& rect, const Rect& uv, Vector2 n, const Matrix4& toWorld, const Color& color) {
  const Vector4 p = toWorld * Vector4(rect.x + n.x * rect.width, rect.y + n.y * rect.height, 0.f, 1.f);
  return {Vector3(p), {uv.x + n.x * uv.width, uv.y + n.y * uv.height}, color};
}

// Where a ray from `c` at `angle` (radians) leaves the unit square.
Vector2 Boundary(Vector2 c, float angle) {
  const Vector2 d(std::cos(angle), std::sin(angle));
  float t = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    // An axis the ray runs along has no useful crossing. Straight up from (0, 0) the cosine may
    // round to a tiny negative number, which would meet the left edge at distance 0 and collapse
    // the point onto the centre.
    if (std::fabs(d[axis]) < 1e-6f) continue;
    const float edge = d[axis] > 0 ? 1.f : 0.f;
    const float s = (edge - c[axis]) / d[axis];
    if (s >= 0.f) t = std::min(t, s);
  }
  if (t > 1e8f) t = 0.f;
  Vector2 p = c + d * t;
  return glm::clamp(p, Vector2(0.f), Vector2(1.f));
}

}  // namespace

void ImageGeometry::Quad(const Rect& rect, const Rect& uv, const Matrix4& toWorld, const Color& color,
                         std::vector<Vertex2D>& out) {
  const Vertex2D bl = At(rect, uv, {0, 0}, toWorld, color), tl = At(rect, uv, {0, 1}, toWorld, color),
                 tr = At(rect, uv, {1, 1}, toWorld, color), br = At(rect, uv, {1, 0}, toWorld, color);
  out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

void ImageGeometry::Sliced(const Rect& rect, Vector4 border, const Vector4& uvBorder, const Matrix4& toWorld,
                           const Color& color, std::vector<Vertex2D>& out) {
  border = glm::max(border, Vector4(0.f));
  // Borders that do not fit shrink in proportion.
  const float w = border.x + border.z, h = border.y + border.w;
  // Both sides use the sum taken before shrinking, so they keep their ratio: borders of 30 and 30
  // in a width of 40 become 20 and 20. The texture borders stay as they are, so the whole corner
  // picture is squeezed.
  if (w > rect.width && w > 0) border.x *= rect.width / w, border.z *= rect.width / w;
  if (h > rect.height && h > 0) border.y *= rect.height / h, border.w *= rect.height / h;
  const float xs[4] = {rect.x, rect.x + border.x, rect.XMax() - border.z, rect.XMax()};
  const float ys[4] = {rect.y, rect.y + border.y, rect.YMax() - border.w, rect.YMax()};
  const float us[4] = {0.f, uvBorder.x, 1.f - uvBorder.z, 1.f};
  const float vs[4] = {0.f, uvBorder.y, 1.f - uvBorder.w, 1.f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips empty parts, such as the middle column when the borders use up the full width.
      if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) continue;
      Quad(Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]),
           Rect(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]), toWorld, color, out);
    }
}

void ImageGeometry::Filled(const Rect& rect, Image::FillMethod method, float amount, int origin, bool clockwise,
                           const Matrix4& toWorld, const Color& color, std::vector<Vertex2D>& out) {
  amount = std::clamp(amount, 0.f, 1.f);
  if (amount <= 0.f) return;
  const Rect whole(0, 0, 1, 1);
  using M = Image::FillMethod;
  if (method == M::Horizontal || method == M::Vertical) {
    Rect part = whole;
    const bool fromFar = origin == 1;  // right or top
    if (method == M::Horizontal) {
      part.width = amount;
      if (fromFar) part.x = 1.f - amount;
    } else {
      part.height = amount;
      if (fromFar) part.y = 1.f - amount;
    }
    // The same fractions cut the rectangle and the texture, so the picture is revealed and not
    // squeezed: a quarter from the right of a 200 wide rectangle covers 150 to 200 with u from
    // 0.75 to 1.
    const Rect r(rect.x + part.x * rect.width, rect.y + part.y * rect.height, part.width * rect.width,
                 part.height * rect.height);
    Quad(r, part, toWorld, color, out);
    return;
  }
  // A fan around `centre` that sweeps `amount` of `range` degrees, starting at `start`.
  Vector2 centre;
  float low, range;  // the angles the fan may cover, counter-clockwise from `low`
  origin = std::clamp(origin, 0, 3);
  if (method == M::Radial90) {
    static constexpr Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // BL, TL, TR, BR
    static constexpr float kLow[4] = {0.f, -90.f, 180.f, 90.f};
    centre = kCorners[origin];
    low = kLow[origin];
    range = 90.f;
  } else if (method == M::Radial180) {
    static constexpr Vector2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
    static constexpr float kLow[4] = {0.f, -90.f, 180.f, 90.f};
    centre = kEdges[origin];
    low = kLow[origin];
    range = 180.f;
  } else {
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    centre = {0.5f, 0.5f};
    low = kStart[origin];
    range = 360.f;
  }
  const float sweep = range * amount;
  // Counter-clockwise from the low edge, or clockwise from the high edge.
  const float from = clockwise ? low + range : low;
  const float to = clockwise ? from - sweep : from + sweep;
  std::vector<float> angles{from, to};
  // Each corner strictly inside the sweep needs its own fan point, or a triangle would cut across
  // it. A quarter clockwise from the bottom of a full circle runs from 270 to 180 and gains the
  // lower left corner at 225, giving two triangles.
  for (Vector2 corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
    const Vector2 d = corner - centre;
    // The fan's own centre can be a corner, and it has no direction from itself.
    if (glm::length(d) < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) * 180.f / kPi;
    // atan2 answers within -180 to 180 while the sweep can reach 540, so whole turns are added to
    // find the matching angle.
    for (float k : {-720.f, -360.f, 0.f, 360.f, 720.f})
      if (a + k > std::min(from, to) && a + k < std::max(from, to)) angles.push_back(a + k);
  }
  std::sort(angles.begin(), angles.end());
  if (clockwise) std::reverse(angles.begin(), angles.end());
  const Vertex2D c = At(rect, whole, centre, toWorld, color);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    const Vector2 a = Boundary(centre, angles[i] * kPi / 180.f), b = Boundary(centre, angles[i + 1] * kPi / 180.f);
    out.push_back(c);
    out.push_back(At(rect, whole, a, toWorld, color));
    out.push_back(At(rect, whole, b, toWorld, color));
  }
}

// Sizes that are not positive, NaN included, return `rect` unchanged. A square sprite in a 200 by
// 100 rectangle becomes 100 by 100, moved right by 50.
Rect ImageGeometry::FitAspect(const Rect& rect, const Vector2& spriteSize) {
  if (!(spriteSize.x > 0.f && spriteSize.y > 0.f) || !(rect.width > 0.f && rect.height > 0.f)) return rect;
  const float aspect = spriteSize.x / spriteSize.y;
  Rect r = rect;
  if (rect.width / rect.height > aspect) {
    r.width = rect.height * aspect;
    r.x = rect.x + (rect.width - r.width) * 0.5f;
  } else {
    r.height = rect.width / aspect;
    r.y = rect.y + (rect.height - r.height) * 0.5f;
  }
  return r;
}

}  // namespace eng
