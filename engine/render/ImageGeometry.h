#pragma once
// Triangles of the engine's images: a plain rectangle, a nine-sliced one, a filled part (along an
// axis or around a point) and a rectangle fitted to a sprite's aspect. Rectangles are in an
// object's local space; `toWorld` maps them into world space.
#include "engine/camera/Rect.h"
#include "engine/core/Math.h"
#include "engine/render/RenderPlan.h"
#include "engine/ui/Image.h"

#include <vector>

namespace eng {

class ImageGeometry {
 public:
  // The rectangle with texture coordinates `uv` (a part of the image, (0, 0) its lower left).
  static void Quad(const Rect& rect, const Rect& uv, const Matrix4& toWorld, const Color& color,
                   std::vector<Vertex2D>& out);
  // Nine parts: corners keep their size, edges stretch along one axis, the centre along both.
  // `border` is left, bottom, right, top in local units (scaled down together when the rectangle
  // is too small for them); `uvBorder` is the same in texture coordinates.
  static void Sliced(const Rect& rect, Vector4 border, const Vector4& uvBorder, const Matrix4& toWorld,
                     const Color& color, std::vector<Vertex2D>& out);
  // The part `amount` (0..1) of the rectangle that a filled image shows, by its method, origin
  // (0..3: which edge or corner the fill starts from) and direction; texture coordinates follow.
  static void Filled(const Rect& rect, Image::FillMethod method, float amount, int origin, bool clockwise,
                     const Matrix4& toWorld, const Color& color, std::vector<Vertex2D>& out);
  // The largest rectangle of the sprite's aspect inside `rect`, centred.
  static Rect FitAspect(const Rect& rect, const Vector2& spriteSize);
};

}  // namespace eng
