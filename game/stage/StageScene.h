#pragma once
// The stage scene "1_MainScene" as it stands before the stage's play loop is built: the main
// camera, the HUD camera "Camera_UI", the HUD root canvas "BaseCanvas" with a stage label, and the
// placeholder StageManager.
namespace eng {
class Scene;
}

class StageScene {
 public:
  static constexpr const char* NAME = "1_MainScene";
  static void Build(eng::Scene& scene);
};
