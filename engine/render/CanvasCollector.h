#pragma once
// Collects what one canvas draws: its images, texts and particles in hierarchy order, with the
// alpha of the canvas groups above them and the clip rectangles of the masks above them. Nested
// canvases that sort on their own (override sorting) are left out: they are collected separately.
#include "engine/render/DrawBuilder.h"
#include "engine/render/RenderPlan.h"

#include <optional>

namespace eng {

class Canvas;
class GameObject;

class CanvasCollector {
 public:
  explicit CanvasCollector(const DrawBuilder& builder) : builder_(builder) {}

  // `canvas` is a root canvas or a nested canvas with override sorting, on an active object.
  CanvasDraw Collect(const Canvas& canvas) const;

 private:
  struct Context {
    float alpha = 1;
    std::optional<Rect> clip;
  };
  void Visit(const GameObject& go, Context context, const Canvas& canvas, CanvasDraw& out) const;
  void AddGraphics(const GameObject& go, const Context& context, CanvasDraw& out) const;
  // Alpha and clip that the groups and masks above a nested canvas give it.
  static Context Inherited(const GameObject& go);

  const DrawBuilder& builder_;
};

// The points of a particle system's live particles: each drifts from the object's position along
// a direction fixed at its birth, fading out over its life. `unit` is the point size (and an
// eighth of the drift per second) in world units; `flat` keeps them in the object's XY plane.
void AddParticlePoints(const class ParticleSystem& system, float unit, bool flat, DrawItem& out);

}  // namespace eng
