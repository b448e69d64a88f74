#pragma once
// Sets the game up in an engine: the sorting layer "UI", the content catalogue (sounds, atlases,
// labels), the localization terms, the popup prefabs and the scenes, then loads the first scene,
// whose SplashScene runs the start-up into "1_MainScene".
namespace eng {
class Engine;
}

class GameStartup {
 public:
  static constexpr const char* SPLASH_SCENE = "0_SplashScene";
  static constexpr const char* STAGE_SCENE = "1_MainScene";
  static constexpr const char* CATALOG_FILE = "Catalog.json";

  // Everything but the scene load; a second call does nothing more.
  static void Register(eng::Engine& engine);
  // Register, then load the first scene.
  static void Start(eng::Engine& engine);
};
