#pragma once
// The pictures objects ask for, by key: an image's art key (what it was dressed from) or its
// sprite's key, a sprite renderer's sprite, a mesh material's picture (its texture, or its name
// when the sprite registry has art declared under that name). One rule for everything that asks
// which pictures are missing: the art survey of `gamedata missing-art` and the window tour's
// missing-art check. An image that never asked for a key is a colour its builder chose.
#include <set>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Image;
class Material;
class SpriteRenderer;

class PictureKeys {
 public:
  // The key each thing asks for; "" for none (a plain colour, a plain sprite, a material with no
  // picture of its own).
  static std::string KeyOf(const Image& image);
  static std::string KeyOf(const SpriteRenderer& renderer);
  static std::string KeyOf(const Material& material);
  // Whether the running engine's sprite registry has a picture to draw for the key (a registered
  // sprite with a texture, or its art file).
  static bool HasPicture(std::string_view key);
  // The key each thing asks for when it has no picture for it; "" when it asks for none or has
  // its picture.
  static std::string MissingKeyOf(const Image& image);
  static std::string MissingKeyOf(const SpriteRenderer& renderer);
  static std::string MissingKeyOf(const Material& material);
  // Every key the objects of the tree ask for, inactive ones included; and those of them that
  // have no picture (MissingKeyOf).
  static std::set<std::string> KeysIn(const GameObject& root);
  static std::set<std::string> MissingIn(const GameObject& root);
};

}  // namespace eng
