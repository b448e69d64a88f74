/*
 * Surveys which picture keys the game uses and which of them have no picture. Run loads the
 * scenes, instantiates the prefabs and reads the sprite atlases in turn, giving one Screen for
 * each. For scenes and prefabs the keys come from two sources: the object tree after some frames
 * have run, and the keys newly requested from the sprite registry meanwhile. A standard exception
 * is noted in that Screen's failure and the survey goes on; MissingLines flattens the result into
 * text.
 */
#include "game/boot/ArtSurvey.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/PictureKeys.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

#include <exception>
#include <functional>

namespace {

using KeySet = std::set<std::string, std::less<>>;

// The keys of the tree, and those without a picture.
void AddTree(const eng::GameObject& root, ArtSurvey::Screen& screen) {
  screen.keys.merge(eng::PictureKeys::KeysIn(root));
  screen.missing.merge(eng::PictureKeys::MissingIn(root));
}

// The keys the registry was asked for since `before` (by code that keeps a picture for later).
void AddRequested(const KeySet& before, ArtSurvey::Screen& screen) {
  for (const std::string& key : eng::SpriteRegistry::Get().RequestedKeys()) {
    // A key already requested during an earlier screen is not credited to this one, unless its
    // object tree shows it.
    if (before.count(key)) continue;
    screen.keys.insert(key);
    if (!eng::PictureKeys::HasPicture(key)) screen.missing.insert(key);
  }
}

void Frames(eng::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Frame();
}

}  // namespace

std::vector<ArtSurvey::Screen> ArtSurvey::Run(eng::Engine& engine, int frames) {
  std::vector<Screen> screens;
  eng::SpriteRegistry& registry = engine.Service<eng::SpriteRegistry>();

  // Each scene as its load leaves it.
  for (const std::string& name : engine.SceneNames()) {
    Screen screen{"scene " + name, {}, {}, {}};
    // A copy taken before the load, so the requests made by loading count as new.
    const KeySet before = registry.RequestedKeys();
    try {
      engine.LoadScene(name);
      Frames(engine, frames);
    } catch (const std::exception& e) {
      screen.failure = e.what();
    }
    // Outside the try block, so a scene that failed part way still reports the objects it has.
    if (const eng::Scene* scene = engine.GetSceneByName(name))
      for (const eng::GameObject* root : scene->RootObjects()) AddTree(*root, screen);
    AddRequested(before, screen);
    screens.push_back(std::move(screen));
  }

  // Each prefab under a holder of its own scene, which no scene load unloads.
  eng::Assets& assets = engine.Service<eng::Assets>();
  eng::Scene& holderScene = engine.CreateScene("ArtSurvey");
  eng::Ref<eng::GameObject> holder;
  for (const std::string& key : assets.PrefabKeys()) {
    // Made on the first pass, and made again if running a prefab's frames destroyed the holder.
    if (!holder) {
      eng::GameObject& made = eng::RectTransform::Create("ArtSurvey").GetGameObject();
      eng::MoveGameObjectToScene(made, holderScene);
      holder = eng::Ref<eng::GameObject>(&made);
    }
    Screen screen{"prefab " + key, {}, {}, {}};
    const KeySet before = registry.RequestedKeys();
    try {
      const auto prefab = assets.LoadAsset<eng::PrefabAsset>(key);
      // Held by Ref because the instance may destroy itself during the frames; its tree is then
      // skipped, but its requested keys still count.
      eng::Ref<eng::GameObject> instance(&prefab->Instantiate(&holder->GetTransform()));
      assets.Release(key);
      Frames(engine, frames);
      if (eng::GameObject* built = instance.TryGet()) {
        AddTree(*built, screen);
        // Removed at once, so that it does not run in the next prefab's frames or request keys
        // there.
        eng::DestroyImmediate(*built);
      }
    } catch (const std::exception& e) {
      screen.failure = e.what();
    }
    AddRequested(before, screen);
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
      // A sprite counts as missing only when it is a placeholder and its name has no picture
      // either.
      if (sprite->placeholder && !eng::PictureKeys::HasPicture(sprite->name)) screen.missing.insert(sprite->name);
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
