#pragma once
// The raids' assets, built in code and registered under their keys: the raid history popup
// ("PopupHistory").
namespace eng {
class Assets;
}

class RaidPrefabs {
 public:
  // Registers every key above (each once per asset loader; later calls do nothing).
  static void RegisterAll(eng::Assets& assets);
};
