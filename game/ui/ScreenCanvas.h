#pragma once
// The canvas every screen of the game lays its UI on: scaled with the screen from the design size
// of 1080 x 1920, with a raycaster for taps; drawn over everything or by a camera.
#include "engine/ui/Canvas.h"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng

class ScreenCanvas {
 public:
  static constexpr float DESIGN_WIDTH = 1080.f, DESIGN_HEIGHT = 1920.f;

  // Adds the canvas, its scaler and its raycaster to the rect's object; with a camera the canvas
  // is drawn by it (screen space, camera), else over everything (screen space, overlay).
  static eng::Canvas& Add(eng::RectTransform& rect, eng::Camera* camera = nullptr);
};
