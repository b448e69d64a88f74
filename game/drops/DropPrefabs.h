#pragma once
// The pickup assets of the stage and the event-item merge effect: "CoinForDrop" (a DroppedItem of
// Coin_A), "DiceForDrop" (a DroppedItem of Dice), "ShieldForDrop" (a DroppedShield), event key +
// "_ForDrop" for every event row that drops items (a DroppedEventCoin of the row's type) and
// "EvnetItemMergeFx" (a particle burst that deactivates itself). A pickup is a rigid body of the
// main physics scene on the layer "Pickup": a small sphere collider with its model as a child.
#include "game/core/E_EventType.h"
#include "game/core/E_ItemType.h"

#include <string>

namespace eng {
class Assets;
class GameObject;
class Transform;
}  // namespace eng

class DropPrefabs {
 public:
  static constexpr const char* COIN_KEY = "CoinForDrop";
  static constexpr const char* DICE_KEY = "DiceForDrop";
  static constexpr const char* SHIELD_KEY = "ShieldForDrop";
  static constexpr const char* EVENT_SUFFIX = "_ForDrop";
  // The physics layer of every pickup; the stage lets it pass through itself and the drill.
  static constexpr const char* PICKUP_LAYER = "Pickup";
  static constexpr const char* MERGE_FX_KEY = "EvnetItemMergeFx";
  static constexpr float PICKUP_RADIUS = 0.3f;
  static constexpr double MERGE_FX_SECONDS = 1.0;

  // Each key once per asset loader; the event pickups of the event table as loaded now.
  static void RegisterAll(eng::Assets& assets);

  static eng::GameObject& BuildItem(const std::string& name, E_ItemType itemType, eng::Transform* parent);
  static eng::GameObject& BuildShield(eng::Transform* parent);
  static eng::GameObject& BuildEventCoin(const std::string& name, E_EventType eventType, eng::Transform* parent);
  static eng::GameObject& BuildMergeFx(eng::Transform* parent);
  // The collection text's template: an inactive UI text "CoinAmountText" with its FloatingText.
  static eng::GameObject& BuildCollectionText();
};
