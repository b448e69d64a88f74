#pragma once
// Finds what the engine's scene draws this frame and orders it (see RenderPlan): base cameras by
// depth, each followed by the overlay cameras of its stack; each camera's meshes, sprites, world
// texts, particles and canvases on the layers of its culling mask; the overlay canvases by sorting
// layer and order (hierarchy order between equals). Reads the scene only; needs a running engine.
#include "engine/render/IImageSource.h"
#include "engine/render/RenderPlan.h"

namespace eng {

class Engine;

class SceneCollector {
 public:
  explicit SceneCollector(const IImageSource& images) : images_(images) {}

  RenderPlan Collect(Engine& engine) const;

 private:
  const IImageSource& images_;
};

}  // namespace eng
