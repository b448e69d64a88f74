#pragma once
// The ground column's part of the stage scene: the layers, CameraUtils on the main camera, a
// DiceSideWall on each side, the scene's "PoolManager", the "GroundManager" (with "Goal", the
// confetti and the dancing character) and the "BgManager" (with the shadow); and the column's
// assets (GroundPrefabs).
namespace eng {
class Assets;
class GameObject;
}  // namespace eng

class GroundScene {
 public:
  static constexpr const char* LEFT_WALL_NAME = "DiceSideWall_Left";
  static constexpr const char* RIGHT_WALL_NAME = "DiceSideWall_Right";

  static void RegisterAssets(eng::Assets& assets);
  static void Build(eng::GameObject& mainCamera);
};
