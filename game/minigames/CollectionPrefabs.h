#pragma once
// The card collection's assets, built in code and registered under their keys: the pack opening
// "Popup_CardGacha", the group completion "Popup_Event_CollectionReward", the exchange
// "Popup_CardChange", the large card view "Popup_Event_CollectionView" and the album
// "Popup_Event_Collection"; and the connections the game makes at start: the pack flow behind
// the popup layer's card packs, and the album button on the stage HUD.
namespace eng {
class Assets;
}

class CollectionPrefabs {
 public:
  // Registers every key above (each once per asset loader; later calls do nothing).
  static void RegisterAll(eng::Assets& assets);
  // Adds the album button under every stage HUD object whose name starts with
  // "Collection_Event_" (the HUD shows and hides them).
  static void AddStageButtons();
};
