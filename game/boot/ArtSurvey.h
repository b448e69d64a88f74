#pragma once
// The art survey: which pictures the game asks for that have none. It builds every registered
// scene and every registered prefab of the running game, one at a time, and collects the keys
// their images, sprite renderers and meshes ask for: an image's art key (what ArtKeys::Dress was
// asked for) or its sprite's key, a sprite renderer's sprite, a mesh material's picture (its
// texture, or its name when the art table gives that name a file). Keys the sprite registry was
// asked for while a screen was built count for that screen too. The registered atlases' sprites
// are listed under their atlas. `gamedata missing-art` prints what it finds; the window tour's
// missing-art check names a drawn object's key by the same rule (MissingKeyOf), so the two
// agree. An image that never asked for a key is a colour its builder chose.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class GameObject;
class Image;
class Material;
class SpriteRenderer;
}  // namespace eng

class ArtSurvey {
 public:
  // The key each thing asks for; "" for none (a plain colour, a plain sprite, a material with no
  // picture of its own).
  static std::string KeyOf(const eng::Image& image);
  static std::string KeyOf(const eng::SpriteRenderer& renderer);
  static std::string KeyOf(const eng::Material& material);
  // Whether the key has a picture to draw (a registered sprite with a texture, or its art file).
  static bool HasPicture(std::string_view key);
  // The key each thing asks for when it has no picture for it; "" when it asks for none or has
  // its picture.
  static std::string MissingKeyOf(const eng::Image& image);
  static std::string MissingKeyOf(const eng::SpriteRenderer& renderer);
  static std::string MissingKeyOf(const eng::Material& material);
  // Every key the objects of the tree ask for, inactive ones included.
  static std::set<std::string> KeysIn(const eng::GameObject& root);

  struct Screen {
    std::string name;               // "scene NAME", "prefab KEY" or "atlas NAME"
    std::set<std::string> keys;     // every key it asks for
    std::set<std::string> missing;  // those without a picture
    std::string failure;            // what went wrong building it, "" when nothing did
  };
  // Builds each registered scene (in name order), running `frames` frames after each load, then
  // each registered prefab (in key order; those the scenes registered included) under a holder in
  // the active scene, with `frames` frames before it is looked at and destroyed; then lists the
  // registered atlases. The game's assets and scenes must be registered (GameStartup) and its
  // data loaded. Main thread only.
  static std::vector<Screen> Run(eng::Engine& engine, int frames = 3);

  // Screens whose keys include one without a picture, as "SCREEN KEY" lines: screens in the order
  // of Run, keys in name order.
  static std::vector<std::string> MissingLines(const std::vector<Screen>& screens);
};
