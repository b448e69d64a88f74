#include "game/boot/ArtSurvey.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"

#include <exception>
#include <functional>

namespace {

bool Drawn(const eng::Sprite& sprite) { return !sprite.placeholder && !sprite.texture.empty(); }

// A sprite's key when it stands for a picture: none for a plain rectangle.
std::string SpriteKey(const eng::SpritePtr& sprite) { return sprite && !sprite->plain ? sprite->name : std::string(); }

std::string MissingSprite(const eng::SpritePtr& sprite) {
  if (!sprite || sprite->plain || Drawn(*sprite)) return {};
  // A placeholder of an atlas may still find its picture by key.
  return ArtSurvey::HasPicture(sprite->name) ? std::string() : sprite->name;
}

using KeySet = std::set<std::string, std::less<>>;

// The keys the registry was asked for since `before`.
void AddRequested(const KeySet& before, ArtSurvey::Screen& screen) {
  for (const std::string& key : eng::SpriteRegistry::Get().RequestedKeys())
    if (!before.count(key)) screen.keys.insert(key);
}

void AddMissing(ArtSurvey::Screen& screen) {
  for (const std::string& key : screen.keys)
    if (!ArtSurvey::HasPicture(key)) screen.missing.insert(key);
}

void Frames(eng::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Frame();
}

}  // namespace

std::string ArtSurvey::KeyOf(const eng::Image& image) {
  std::string key = SpriteKey(image.GetSprite());
  return key.empty() ? image.ArtKey() : key;
}

std::string ArtSurvey::KeyOf(const eng::SpriteRenderer& renderer) { return SpriteKey(renderer.GetSprite()); }

std::string ArtSurvey::KeyOf(const eng::Material& material) {
  if (!material.Texture().empty()) return material.Texture();
  // A material the art table names wears the picture of its name once that is drawn.
  if (!eng::SpriteRegistry::Get().ArtFile(material.Name()).empty()) return material.Name();
  return {};
}

bool ArtSurvey::HasPicture(std::string_view key) {
  return !key.empty() && eng::SpriteRegistry::Get().FindDrawn(key) != nullptr;
}

std::string ArtSurvey::MissingKeyOf(const eng::Image& image) {
  if (const eng::SpritePtr& sprite = image.GetSprite(); sprite && !sprite->plain) return MissingSprite(sprite);
  const std::string& key = image.ArtKey();
  return key.empty() || HasPicture(key) ? std::string() : key;
}

std::string ArtSurvey::MissingKeyOf(const eng::SpriteRenderer& renderer) { return MissingSprite(renderer.GetSprite()); }

std::string ArtSurvey::MissingKeyOf(const eng::Material& material) {
  std::string key = KeyOf(material);
  return key.empty() || HasPicture(key) ? std::string() : key;
}

std::set<std::string> ArtSurvey::KeysIn(const eng::GameObject& root) {
  std::set<std::string> keys;
  auto add = [&keys](std::string key) {
    if (!key.empty()) keys.insert(std::move(key));
  };
  root.VisitDepthFirst([&](eng::GameObject& go) {
    for (const eng::Image* image : go.GetComponents<eng::Image>()) add(KeyOf(*image));
    for (const eng::SpriteRenderer* renderer : go.GetComponents<eng::SpriteRenderer>()) add(KeyOf(*renderer));
    for (const eng::MeshRenderer* renderer : go.GetComponents<eng::MeshRenderer>())
      if (const eng::MaterialPtr& material = renderer->SharedMaterial()) add(KeyOf(*material));
    return false;
  });
  return keys;
}

std::vector<ArtSurvey::Screen> ArtSurvey::Run(eng::Engine& engine, int frames) {
  std::vector<Screen> screens;
  eng::SpriteRegistry& registry = engine.Service<eng::SpriteRegistry>();

  // Each scene as its load leaves it.
  for (const std::string& name : engine.SceneNames()) {
    Screen screen{"scene " + name, {}, {}, {}};
    const KeySet before = registry.RequestedKeys();
    try {
      engine.LoadScene(name);
      Frames(engine, frames);
    } catch (const std::exception& e) {
      screen.failure = e.what();
    }
    if (const eng::Scene* scene = engine.GetSceneByName(name))
      for (const eng::GameObject* root : scene->RootObjects()) screen.keys.merge(KeysIn(*root));
    AddRequested(before, screen);
    AddMissing(screen);
    screens.push_back(std::move(screen));
  }

  // Each prefab under a holder of its own scene, which no scene load unloads.
  eng::Assets& assets = engine.Service<eng::Assets>();
  eng::Scene& holderScene = engine.CreateScene("ArtSurvey");
  eng::Ref<eng::GameObject> holder;
  for (const std::string& key : assets.PrefabKeys()) {
    if (!holder) {
      eng::GameObject& made = eng::RectTransform::Create("ArtSurvey").GetGameObject();
      eng::MoveGameObjectToScene(made, holderScene);
      holder = eng::Ref<eng::GameObject>(&made);
    }
    Screen screen{"prefab " + key, {}, {}, {}};
    const KeySet before = registry.RequestedKeys();
    try {
      const auto prefab = assets.LoadAsset<eng::PrefabAsset>(key);
      eng::Ref<eng::GameObject> instance(&prefab->Instantiate(&holder->GetTransform()));
      assets.Release(key);
      Frames(engine, frames);
      if (eng::GameObject* built = instance.TryGet()) {
        screen.keys = KeysIn(*built);
        eng::DestroyImmediate(*built);
      }
    } catch (const std::exception& e) {
      screen.failure = e.what();
    }
    AddRequested(before, screen);
    AddMissing(screen);
    screens.push_back(std::move(screen));
  }
  if (eng::GameObject* made = holder.TryGet()) eng::DestroyImmediate(*made);
  engine.UnloadScene(holderScene);

  // The atlases' sprites: shown by what the data names (items, avatars, cards, bonuses).
  for (const eng::SpriteAtlasPtr& atlas : registry.Atlases()) {
    Screen screen{"atlas " + atlas->Name(), {}, {}, {}};
    for (const eng::SpritePtr& sprite : atlas->Sprites()) {
      if (!sprite || sprite->plain) continue;
      screen.keys.insert(sprite->name);
      if (!MissingSprite(sprite).empty()) screen.missing.insert(sprite->name);
    }
    screens.push_back(std::move(screen));
  }
  return screens;
}

std::vector<std::string> ArtSurvey::MissingLines(const std::vector<Screen>& screens) {
  std::vector<std::string> lines;
  for (const Screen& screen : screens)
    for (const std::string& key : screen.missing) lines.push_back(screen.name + " " + key);
  return lines;
}
