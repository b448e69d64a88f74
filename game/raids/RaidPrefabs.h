#pragma once
// The raids' assets, built in code and registered under their keys: the raid history popup
// ("PopupHistory") and the raid result popups ("PopupResult_Attack", "PopupResult_Steal")
// and the raid intro overlays ("Transition_Title_Attack", "Transition_Title_Steal").
namespace eng {
class Assets;
}

class RaidPrefabs {
 public:
  // Registers every key above (each once per asset loader; later calls do nothing).
  static void RegisterAll(eng::Assets& assets);
};
