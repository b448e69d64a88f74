/*
 * Answers questions about the engine's active scene. The index comes from comparing addresses
 * along the loaded scene list, and -1 means the active scene is not in it.
 */
#include "game/slot/kestrom/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Kestrom {

std::string SceneLoader::GetCurrentSceneName() { return eng::Engine::Get().ActiveScene().Name(); }

int SceneLoader::GetCurrentSceneBuildIndex() {
  eng::Engine& engine = eng::Engine::Get();
  const auto& scenes = engine.Scenes();
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].get() == &engine.ActiveScene()) return static_cast<int>(i);
  return -1;
}

}  // namespace Kestrom
