#pragma once
// What one frame draws, as the scene collector finds it: camera passes in draw order, each with
// its opaque meshes and its blended items (transparent meshes, sprites, world texts, particles,
// camera and world canvases) sorted back to front, then the overlay canvases over everything.
// A renderer turns it into pixels. Everything in it is valid only during the frame it was made in.
#include "engine/camera/Rect.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Camera;

enum class TextureKind { White, File, RoundedRect, Target };

struct TextureRef {
  TextureKind kind = TextureKind::White;
  // For File: the image source's own copy of the path (absolute, or relative to the content
  // folder), valid as long as the image source lives, so a frame's items copy no path.
  const std::string* path = nullptr;
  int target = 0;  // for Target: the instance id of the off-screen target (RenderPlan::targets)

  std::string_view Path() const { return path ? std::string_view(*path) : std::string_view(); }
  friend bool operator==(const TextureRef& a, const TextureRef& b) {
    return a.kind == b.kind && a.Path() == b.Path() && a.target == b.target;
  }
};

struct Vertex2D {
  Vector3 position;  // world space (screen pixels for overlay canvases)
  Vector2 uv;        // (0, 0) is the image's lower-left corner
  Color color;
};

struct GlyphDraw {
  char32_t codePoint = 0;
  Vector2 origin;  // baseline pen point in the text's local space
  float size = 0;  // font size in local units
  Color color;
  bool bold = false, italic = false;
};

struct TextDraw {
  Matrix4 toWorld{1.f};
  float pixelsPerUnit = 1;  // screen pixels per local unit: the size glyphs are rasterised at
  bool pixelSnap = false;   // world space is screen pixels: glyphs are placed on whole pixels
  std::string font;
  std::vector<GlyphDraw> glyphs;
};

struct DrawItem {
  enum class Kind { Triangles, Text, Points };
  Kind kind = Kind::Triangles;
  std::vector<Vertex2D> vertices;  // Triangles: three per triangle; Points: one per point, uv.x its size
  TextureRef texture;
  bool repeat = false;  // the texture repeats beyond 0..1 (a tiled image) instead of stretching its edge
  TextDraw text;
  std::optional<Rect> clip;  // in screen pixels; none: the whole pass
  int objectId = 0;          // instance id of the object it was made for
};

struct CanvasDraw {
  int objectId = 0;
  CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay;
  const Camera* camera = nullptr;  // a screen-space-camera canvas's camera
  int layer = 0;
  int sortingLayerValue = 0;
  int sortingOrder = 0;
  Vector3 center{0.f};          // for sorting by distance among a camera's blended items
  std::vector<DrawItem> items;  // in draw order
};

struct MeshDraw {
  MeshPtr mesh;
  Material material;
  bool missingMaterial = false;  // drawn in magenta
  TextureRef texture;            // White when the material has no image
  Matrix4 model{1.f};
  int objectId = 0;
};

struct WorldDraw {
  DrawItem item;
  int layer = 0;
  int sortingLayerValue = 0;
  int sortingOrder = 0;
  Vector3 center{0.f};
};

struct LightDraw {
  Vector3 direction;  // the way the light travels (unit length)
  Color color;        // times its intensity
};

struct CameraPass {
  const Camera* camera = nullptr;
  bool stacked = false;  // an overlay camera of the base camera before it
  Rect viewport;         // pixels
  bool clearColor = false, clearDepth = false;
  Color background;
  Matrix4 view{1.f}, projection{1.f};
  Vector3 position{0.f};
  std::vector<MeshDraw> opaque;
  struct Blended {
    enum class Kind { Mesh, World, Canvas };
    Kind kind;
    size_t index;  // into transparentMeshes, RenderPlan::world or RenderPlan::canvases
    float distance;
    int sortingLayerValue;
    int sortingOrder;
  };
  std::vector<MeshDraw> transparentMeshes;
  std::vector<Blended> blended;  // in draw order
};

// What the cameras with a target texture draw into that target, drawn before the screen's passes
// (targets in the order their first camera draws). A target that no camera draws this frame has
// no entry; items that show it then draw the picture it was last drawn with, or nothing.
struct TargetDraw {
  int target = 0;  // the target's instance id
  int width = 0, height = 0;
  std::vector<CameraPass> passes;  // in draw order; viewports in the target's pixels
};

struct RenderPlan {
  int width = 0, height = 0;
  std::vector<TargetDraw> targets;
  std::vector<CameraPass> passes;  // in draw order
  std::vector<WorldDraw> world;
  std::vector<CanvasDraw> canvases;  // every canvas; passes and `overlays` refer to them
  std::vector<size_t> overlays;      // screen-space overlay canvases in draw order
  std::vector<LightDraw> lights;
  Color ambient;
};

}  // namespace eng
