#include "engine/render/PictureKeys.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"

#include <utility>

namespace eng {
namespace {

bool Drawn(const Sprite& sprite) { return !sprite.placeholder && !sprite.texture.empty(); }

// A sprite's key when it stands for a picture: none for a plain rectangle.
std::string SpriteKey(const SpritePtr& sprite) { return sprite && !sprite->plain ? sprite->name : std::string(); }

std::string MissingSprite(const SpritePtr& sprite) {
  if (!sprite || sprite->plain || Drawn(*sprite)) return {};
  // A placeholder of an atlas may still find its picture by key.
  return PictureKeys::HasPicture(sprite->name) ? std::string() : sprite->name;
}

}  // namespace

std::string PictureKeys::KeyOf(const Image& image) {
  std::string key = SpriteKey(image.GetSprite());
  return key.empty() ? image.ArtKey() : key;
}

std::string PictureKeys::KeyOf(const SpriteRenderer& renderer) { return SpriteKey(renderer.GetSprite()); }

std::string PictureKeys::KeyOf(const Material& material) {
  if (!material.Texture().empty()) return material.Texture();
  // A material named after declared art wears that picture once it is drawn.
  if (!SpriteRegistry::Get().ArtFile(material.Name()).empty()) return material.Name();
  return {};
}

bool PictureKeys::HasPicture(std::string_view key) {
  return !key.empty() && SpriteRegistry::Get().FindDrawn(key) != nullptr;
}

std::string PictureKeys::MissingKeyOf(const Image& image) {
  if (const SpritePtr& sprite = image.GetSprite(); sprite && !sprite->plain) return MissingSprite(sprite);
  const std::string& key = image.ArtKey();
  return key.empty() || HasPicture(key) ? std::string() : key;
}

std::string PictureKeys::MissingKeyOf(const SpriteRenderer& renderer) { return MissingSprite(renderer.GetSprite()); }

std::string PictureKeys::MissingKeyOf(const Material& material) {
  std::string key = KeyOf(material);
  return key.empty() || HasPicture(key) ? std::string() : key;
}

namespace {

// The keys `ask` gives for every image, sprite renderer and mesh material of the tree.
template <class Ask>
std::set<std::string> Collect(const GameObject& root, Ask ask) {
  std::set<std::string> keys;
  auto add = [&keys](std::string key) {
    if (!key.empty()) keys.insert(std::move(key));
  };
  root.VisitDepthFirst([&](GameObject& go) {
    for (const Image* image : go.GetComponents<Image>()) add(ask(*image));
    for (const SpriteRenderer* renderer : go.GetComponents<SpriteRenderer>()) add(ask(*renderer));
    for (const MeshRenderer* renderer : go.GetComponents<MeshRenderer>())
      if (const MaterialPtr& material = renderer->SharedMaterial()) add(ask(*material));
    return false;
  });
  return keys;
}

}  // namespace

std::set<std::string> PictureKeys::KeysIn(const GameObject& root) {
  return Collect(root, [](const auto& thing) { return KeyOf(thing); });
}

std::set<std::string> PictureKeys::MissingIn(const GameObject& root) {
  return Collect(root, [](const auto& thing) { return MissingKeyOf(thing); });
}

}  // namespace eng
