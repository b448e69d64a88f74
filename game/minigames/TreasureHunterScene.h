#pragma once
// The treasure hunter's scene "Event_TreasureHunterScene", built in code: "Main Camera" looking
// down at the board, a light, "PoolManager", the root "Event_TreasureHunterManager" holding the 36
// blocks "Block_{n}" (n = row x 6 + column, box colliders), the stands "Stand_{0..2}", the
// picture lists of the six size classes, the wave, the dimmer and two fireworks; and the HUD
// "HUDCanvas/Event_TreasureHunterUI" with "MyItemCountText", "ProgressSlider", "RewardIcon_{0..3}",
// "Check_{0..3}", "RewardCountText", "LeftTimeText" and "ExitButton". Also the pooled explosion
// "ExplosionFireballBeige".
namespace eng {
class Assets;
class Engine;
class Scene;
}  // namespace eng

class TreasureHunterScene {
 public:
  static constexpr const char* SCENE_NAME = "Event_TreasureHunterScene";
  static constexpr int PICTURES_PER_CLASS = 3;
  // The drawn faces of the light and dark blocks, and the mark of a paid reward.
  static constexpr const char* BLOCK_ART_LIGHT = "TH_Block_0";
  static constexpr const char* BLOCK_ART_DARK = "TH_Block_1";
  static constexpr const char* CHECK_ART = "Check_Mark";

  // Registers the scene and the explosion (each once).
  static void Register(eng::Engine& engine, eng::Assets& assets);
  static void Build(eng::Scene& scene);
};
