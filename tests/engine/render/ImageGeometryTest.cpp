/*
 * Measures the triangles that ImageGeometry produces instead of comparing vertex lists, so most
 * checks do not depend on how a shape is cut up. The area shows how much is covered and the
 * centroid shows where, which together tell apart fills of equal size from different sides. Only
 * the sliced tests look at a particular vertex, and so rely on the order in which the pieces are
 * written. The fitting of an aspect ratio is checked directly on rectangles.
 */
#include "engine/render/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
using eng::Image;
using eng::ImageGeometry;
using eng::Rect;
using eng::Vector2;
using eng::Vertex2D;

// Takes three vertices per triangle and halves the cross product of two sides. The absolute value
// makes the winding irrelevant, and overlapping triangles count twice, so an overlap shows up as
// too large an area.
float Area(const std::vector<Vertex2D>& v) {
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector2 p(v[i].position), q(v[i + 1].position), r(v[i + 2].position);
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// Weights the middle of each triangle by its area, so the result does not depend on the number or
// size of the triangles. Without any area it returns zero instead of dividing by it.
Vector2 Centroid(const std::vector<Vertex2D>& v) {
  Vector2 sum(0.f);
  float total = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector2 p(v[i].position), q(v[i + 1].position), r(v[i + 2].position);
    const float a = std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    sum += (p + q + r) / 3.f * a;
    total += a;
  }
  return total > 0 ? sum / total : sum;
}

// A filled image covers the part its amount names, starting where its origin and direction say;
// texture coordinates follow the positions. The rectangle is 200 x 100 at (-100, -50).
TEST(ImageGeometryTest, FilledImagesCoverTheirPart) {
  using M = Image::FillMethod;
  struct Case {
    const char* name;
    M method;
    float amount;
    int origin;
    bool clockwise;
    float area;        // part of the rectangle
    Vector2 centroid;  // in rectangle units, (0, 0) lower left
  };
  // The centroids follow from the covered shape. A 0.3 fill from the left spans 0 to 0.3, with its
  // middle at 0.15. Half of the 90 degree sweep is the triangle (0, 0), (1, 0), (1, 1), whose
  // middle is (2/3, 1/3).
  const Case cases[] = {
      {"horizontal from the left", M::Horizontal, 0.3f, 0, true, 0.3f, {0.15f, 0.5f}},
      {"horizontal from the right", M::Horizontal, 0.3f, 1, true, 0.3f, {0.85f, 0.5f}},
      {"vertical from the top", M::Vertical, 0.5f, 1, true, 0.5f, {0.5f, 0.75f}},
      {"radial 360 from the bottom, clockwise: the lower left quarter",
       M::Radial360,
       0.25f,
       0,
       true,
       0.25f,
       {0.25f, 0.25f}},
      {"radial 360 from the bottom, counter-clockwise", M::Radial360, 0.25f, 0, false, 0.25f, {0.75f, 0.25f}},
      {"radial 360 from the top, clockwise", M::Radial360, 0.25f, 2, true, 0.25f, {0.75f, 0.75f}},
      {"radial 360 full", M::Radial360, 1.f, 3, true, 1.f, {0.5f, 0.5f}},
      {"radial 180 from the bottom, half", M::Radial180, 0.5f, 0, false, 0.5f, {0.75f, 0.5f}},
      {"radial 90 from the lower left, half", M::Radial90, 0.5f, 0, false, 0.5f, {2.f / 3, 1.f / 3}},
      {"radial 90 full", M::Radial90, 1.f, 2, true, 1.f, {0.5f, 0.5f}},
      {"empty", M::Radial360, 0.f, 0, true, 0.f, {0, 0}},
  };
  const Rect rect(-100, -50, 200, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vertex2D> v;
    ImageGeometry::Filled(rect, c.method, c.amount, c.origin, c.clockwise, eng::Matrix4(1.f), eng::Color::White(), v);
    EXPECT_NEAR(Area(v) / (200 * 100), c.area, 1e-3f);
    // An empty fill has no centroid to compare.
    if (c.area == 0) continue;
    const Vector2 centroid = Centroid(v);
    EXPECT_NEAR((centroid.x + 100) / 200, c.centroid.x, 2e-3f);
    EXPECT_NEAR((centroid.y + 50) / 100, c.centroid.y, 2e-3f);
    for (const Vertex2D& p : v) {
      // Holds at every vertex, so the texture is cut off by the fill and not squeezed into the
      // part that is left.
      EXPECT_NEAR(p.uv.x, (p.position.x + 100) / 200, 1e-4f);
      EXPECT_NEAR(p.uv.y, (p.position.y + 50) / 100, 1e-4f);
    }
  }
}

TEST(ImageGeometryTest, SlicedCornersKeepTheirSizeAndShrinkWhenTheyDoNotFit) {
  std::vector<Vertex2D> v;
  ImageGeometry::Sliced(Rect(0, 0, 100, 40), eng::Vector4(10, 10, 10, 10), eng::Vector4(0.25f), eng::Matrix4(1.f),
                        eng::Color::White(), v);
  // Nine pieces of two triangles each, with three vertices per triangle.
  ASSERT_EQ(v.size(), 9u * 6u);
  EXPECT_NEAR(Area(v), 100 * 40, 1e-2f);
  // The lower-left corner piece: 10 x 10 with the image's outer quarter.
  EXPECT_EQ(eng::Vector2(v[2].position), Vector2(10, 10));
  // The third vertex is the inner point of the corner piece, where the border of 10 units meets
  // the 0.25 border of the texture.
  EXPECT_EQ(v[2].uv, Vector2(0.25f, 0.25f));

  v.clear();
  // The side borders ask for 10 + 10 in a width of 10, so both shrink by half to 5. The area still
  // has to match the whole rectangle, without the borders overlapping.
  ImageGeometry::Sliced(Rect(0, 0, 10, 40), eng::Vector4(10, 0, 10, 0), eng::Vector4(0.25f, 0, 0.25f, 0),
                        eng::Matrix4(1.f), eng::Color::White(), v);
  EXPECT_NEAR(Area(v), 10 * 40, 1e-3f);
  EXPECT_EQ(eng::Vector2(v[2].position).x, 5.f);  // each border got half of the width
}

TEST(ImageGeometryTest, FitAspectCentresTheLargestFittingRectangle) {
  // The height is the limit here: the square grows to 100 x 100 and half of the spare 100 goes on
  // each side, so x is 50. In the next check the width is the limit, and half of the spare 150
  // gives y = 75.
  EXPECT_EQ(ImageGeometry::FitAspect(Rect(0, 0, 200, 100), {50, 50}), Rect(50, 0, 100, 100));
  EXPECT_EQ(ImageGeometry::FitAspect(Rect(0, 0, 100, 200), {100, 50}), Rect(0, 75, 100, 50));
}

}  // namespace
