#pragma once
// The icon and effect assets of the flying-icon service, built in code and registered under their
// keys: the 2D icon "StarIcon" and effect "Fx_ItemMerge" (drawn on the overlay canvas), the 3D
// icons "DiceForParticle", "CoinForParticle" and "ShieldForParticle" (meshes; their bounds set
// the size of a burst) and the 3D effect "Fx_ItemMerge_ingame". Each effect carries a
// non-looping particle system on its root, whose duration is the effect's lifetime.
namespace eng {
class Assets;
class GameObject;
class Transform;
}  // namespace eng

class UIParticlePrefabs {
 public:
  static constexpr const char* STAR_ICON = "StarIcon";
  static constexpr const char* ITEM_MERGE_FX = "Fx_ItemMerge";
  static constexpr const char* DICE_ICON = "DiceForParticle";
  static constexpr const char* COIN_ICON = "CoinForParticle";
  static constexpr const char* SHIELD_ICON = "ShieldForParticle";
  static constexpr const char* ITEM_MERGE_FX_3D = "Fx_ItemMerge_ingame";
  static constexpr double EFFECT_SECONDS = 0.6;
  // The coin's root scale (its disc is drawn that much larger) and the picture on its faces.
  static constexpr float COIN_ROOT_SCALE = 0.6f;
  static constexpr const char* COIN_FACE_ART = "Raid_Coin";

  // Registers every key above (each once per asset loader; later calls do nothing).
  static void RegisterAll(eng::Assets& assets);

  static eng::GameObject& BuildStarIcon(eng::Transform* parent);
  static eng::GameObject& BuildItemMergeFx(eng::Transform* parent);
  static eng::GameObject& BuildDiceIcon(eng::Transform* parent);
  static eng::GameObject& BuildCoinIcon(eng::Transform* parent);
  static eng::GameObject& BuildShieldIcon(eng::Transform* parent);
  static eng::GameObject& BuildItemMergeFx3D(eng::Transform* parent);
};
