#pragma once
// The tutorial's assets, built in code and registered under their keys: the step overlay
// "TutorialHelper".
namespace eng {
class Assets;
}

class TutorialPrefabs {
 public:
  // Registers every key not registered yet.
  static void RegisterAll(eng::Assets& assets);
};
