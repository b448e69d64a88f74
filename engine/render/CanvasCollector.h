#pragma once
// Collects what one canvas draws: its images, texts and particles in hierarchy order, with the
// alpha of the canvas groups above them and the clip rectangles of the masks above them. Nested
// canvases that sort on their own (override sorting) are left out: they are collected separately.
// Images and texts whose object carries mesh modifiers are drawn from their kept meshes (see
// UIMeshCache), rebuilt only when what shapes them changed.
#include "engine/render/DrawBuilder.h"
#include "engine/render/RenderPlan.h"

#include <optional>

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class Image;
class InputFieldCaret;
class RectTransform;
class Text;
class UIMeshCache;
class HighlightMask;

class CanvasCollector {
 public:
  // `meshes` keeps the modified meshes between frames; without it, modifiers are not run.
  explicit CanvasCollector(const DrawBuilder& builder, UIMeshCache* meshes = nullptr)
      : builder_(builder), meshes_(meshes) {}

  // `canvas` is a root canvas or a nested canvas with override sorting, on an active object.
  CanvasDraw Collect(const Canvas& canvas) const;

 private:
  struct Context {
    float alpha = 1;
    std::optional<Rect> clip;
  };
  void Visit(const GameObject& go, Context context, const Canvas& canvas, CanvasDraw& out) const;
  void AddGraphics(const GameObject& go, const Context& context, CanvasDraw& out) const;
  // The items of an image or a text through `toWorld` in `color` (or multiplied by it).
  void BuildImage(const Image& image, const RectTransform& rt, const Matrix4& toWorld, const Color& color, float ppu,
                  DrawBuilder::Target target) const;
  void BuildText(const Text& text, const RectTransform& rt, const Matrix4& toWorld, const Color& multiply, float ppu,
                 DrawBuilder::Target target) const;
  // A focused input field's selection, or its caret while lit.
  void AddCaret(const InputFieldCaret& caret, const RectTransform& rt, const Context& context, CanvasDraw& out) const;
  // A graphic with mesh modifiers: its kept mesh (rebuilt when its key changed) placed and faded.
  void AddModified(const Graphic& graphic, const RectTransform& rt, const Context& context, CanvasDraw& out) const;
  // A highlight's shaped holes: the dim outside each shape, drawn from its edge picture.
  void AddHoleEdges(const HighlightMask& mask, const Matrix4& toWorld, const Color& color,
                    const std::optional<Rect>& clip, int objectId, CanvasDraw& out) const;
  // Alpha and clip that the groups and masks above a nested canvas give it.
  static Context Inherited(const GameObject& go);

  const DrawBuilder& builder_;
  UIMeshCache* meshes_;
};

// The points of a particle system's live particles: each drifts from the object's position along
// a direction fixed at its birth, fading out over its life. `unit` is the point size (and an
// eighth of the drift per second) in world units; `flat` keeps them in the object's XY plane.
void AddParticlePoints(const class ParticleSystem& system, float unit, bool flat, DrawItem& out);

}  // namespace eng
