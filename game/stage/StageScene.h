#pragma once
// The stage scene "1_MainScene": the main camera ("Main Camera", orthographic, size 10), the HUD
// camera "Camera_UI", the HUD canvas "BaseCanvas" and the "StageManager". The HUD ("UI_Stage"
// under the canvas) and the scene's other managers are added by their own builders where the
// scene is wired. Also registers the stage's own assets: the light set-ups "S{1..5}_Light", the
// clear and gold-rush reward popups (the dice-shortage popups are the HUD's).
namespace eng {
class Assets;
class Scene;
class Transform;
}  // namespace eng

class StageScene {
 public:
  static constexpr const char* NAME = "1_MainScene";
  static constexpr const char* CANVAS_NAME = "BaseCanvas";
  static constexpr float CAMERA_SIZE = 10.f;
  // The main camera stays 5 units above the top of the ground; its view is shifted down by this
  // share of its height, so the top of the ground shows at 0.42 of the screen's height: the top
  // block stands above the HUD's button row, with 11.6 units of sky above it for the drill's
  // jumps and the dice's throw.
  static constexpr float CAMERA_LENS_SHIFT_Y = -0.17f;
  static constexpr int STAGE_LOOKS = 5;

  static void Build(eng::Scene& scene);
  // Each key once per asset loader.
  static void RegisterAssets(eng::Assets& assets);
  // The light set-up of one stage look (a directional light).
  static eng::Transform& BuildLight(eng::Transform* parent);
};
