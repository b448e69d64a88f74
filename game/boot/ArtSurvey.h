#pragma once
// The art survey: which pictures the game asks for that have none. It builds every registered
// scene and every registered prefab of the running game, one at a time, and collects the keys
// their images, sprite renderers and meshes ask for (eng::PictureKeys: an image's art key, what
// ArtKeys::Dress was asked for, or its sprite's key; a sprite renderer's sprite; a material's
// picture). Keys the sprite registry was asked for while a screen was built count for that screen
// too. The registered atlases' sprites are listed under their atlas. `gamedata missing-art` prints
// what it finds; the window tour's missing-art check asks eng::PictureKeys of what it draws, so
// the two agree.
#include <set>
#include <string>
#include <vector>

namespace eng {
class Engine;
}  // namespace eng

class ArtSurvey {
 public:
  struct Screen {
    std::string name;               // "scene NAME", "prefab KEY" or "atlas NAME"
    std::set<std::string> keys;     // every key it asks for
    std::set<std::string> missing;  // those without a picture
    std::string failure;            // what went wrong building it, "" when nothing did
  };
  // Builds each registered scene (in name order), running `frames` frames after each load, then
  // each registered prefab (in key order; those the scenes registered included) under a holder in
  // a scene of its own, with `frames` frames before it is looked at and destroyed; then lists the
  // registered atlases. The game's assets and scenes must be registered (GameStartup) and its
  // data loaded. Main thread only.
  static std::vector<Screen> Run(eng::Engine& engine, int frames = 3);

  // Screens whose keys include one without a picture, as "SCREEN KEY" lines: screens in the order
  // of Run, keys in name order.
  static std::vector<std::string> MissingLines(const std::vector<Screen>& screens);
};
