#pragma once
// The attack raid scene "2_UserAttackScene", built in code: the main camera (orthographic, tagged
// main), a light, "AttackPlayerManager" with the rival's 3 x 3 field "GroundBlock_{0..8}" (each
// with "GroundModel" and "Aim"), four other bots' labelled concrete blocks, "Hammer", "Shield"
// (its model and a broken model of eight pieces), "GoldParticle" and the player's "ConcreteBlock"
// with "ConcreteBlockGroundModel" and its label; and the HUD "HUDCanvas/UI_AttackPlayer" with
// "ProfileImage" and "NameText". The blocks take the look of the stage's ground blocks.
namespace eng {
class Engine;
class Scene;
}  // namespace eng

class AttackScene {
 public:
  static constexpr const char* SCENE_NAME = "2_UserAttackScene";
  static constexpr const char* HUD_CANVAS_NAME = "HUDCanvas";
  // The HUD's instruction under the blocks, shown until the tap.
  static constexpr const char* TOAST_NAME = "AttackToast";
  static constexpr int BLOCK_ROWS = 3;
  static constexpr int BOT_BLOCKS = 4;
  static constexpr float BLOCK_SPACING = 2.2f;
  static constexpr float CAMERA_SIZE = 6.5f;

  // Registers the scene unless one of that name is registered.
  static void RegisterScene(eng::Engine& engine);
  static void Build(eng::Scene& scene);
};
