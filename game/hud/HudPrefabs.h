#pragma once
// The stage HUD's assets, built in code and registered under their keys: one booster button per
// kind (key: the kind's member name, "Boost_DiceMatch" ... "Boost_GoldRush") and one booster
// popup per kind ("Popup_Boost_DiceMatch" ... "Popup_Boost_GoldRush").
namespace eng {
class Assets;
}

class HudPrefabs {
 public:
  // Registers every key above (each once per asset loader; later calls do nothing).
  static void RegisterAll(eng::Assets& assets);
};
