#pragma once
// The steal raid's scene "3_UserStealScene", built in code: the main camera with its brain, the
// virtual cameras "PlayerCam" (behind the character, following it), "TreasureCam" (on the big
// chests at the far end) and "FallCam", a light, the character "StealNpc" with its shadow, the
// root "Floors" with the rows of floors "Floor_{row}_{i}" (2, 2 and 3) and their reward floors
// and boxes, the controller "StealPlayerManager" and "HUDCanvas/UI_StealPlayer". The scene's pool
// ("PoolManager") is added by whoever registers the scene.
//
// Every floor of rows 0 and 1 leads to one reward floor with a normal box; every floor of row 2
// to two, the second holding the big box. The rows run along +z from the character, over a gap.
namespace eng {
class Scene;
}

class StealScene {
 public:
  static constexpr const char* NAME = "3_UserStealScene";
  static constexpr const char* FLOORS_ROOT = "Floors";
  static constexpr const char* HUD_CANVAS = "HUDCanvas";
  static constexpr float ROW_SPACING = 7.f;
  static constexpr float FIRST_ROW_Z = 4.f;
  static constexpr float REWARD_SPACING = 3.f;
  // The shadow eases after the character fast enough to stay under it through a jump.
  static constexpr float SHADOW_FOLLOW_SPEED = 25.f;

  static void Build(eng::Scene& scene);
};
