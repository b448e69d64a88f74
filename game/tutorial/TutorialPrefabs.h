#pragma once
// The tutorial's assets, built in code and registered under their keys: the step overlay
// "TutorialHelper" and the auto-roll guide "PopupGuide_Auto".
namespace eng {
class Assets;
}

class TutorialPrefabs {
 public:
  // Registers every key not registered yet.
  static void RegisterAll(eng::Assets& assets);
};
