#pragma once
// The drill's part of the stage scene and its assets: the scene object "Drill" (Drill,
// DrillModuleChecker, the "DrillContainer" child and the debris templates), the damage-number
// template, the models "S{1..5}_Drill" (each with "Body", "Booster", "Core", "Drill" and
// "Basic_Drill" in its tree) and the booster's "Thruster" effect.
namespace eng {
class Assets;
class GameObject;
}  // namespace eng

class Drill;

class DrillPrefabs {
 public:
  static constexpr const char* DRILL_NAME = "Drill";
  static constexpr const char* CONTAINER_NAME = "DrillContainer";
  static constexpr const char* DAMAGE_TEXT_NAME = "DamageText";
  static constexpr int DEBRIS_TEMPLATES = 3;

  // Each key once per asset loader.
  static void RegisterAssets(eng::Assets& assets);
  // The scene's drill (a root object).
  static Drill& BuildDrill();
  // An inactive floating-text template for damage numbers (a root object).
  static eng::GameObject& BuildDamageText();
};
