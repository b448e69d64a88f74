#pragma once
// A stage-like scene for measuring the renderer: a lit column of ground blocks with two spinning
// dice and a drill, particles and a floating damage number, under a HUD canvas with counters,
// placeholder icons, a progress bar, a masked ranking list, Korean and rich text, and a button.
namespace eng {
class Engine;
}

namespace showcase {

// Builds the scene into the engine's active scene (the engine must be running frames).
void Build(eng::Engine& engine);

}  // namespace showcase
