/*
 * Loads prefabs by key and makes instances from the kept templates. GetAsync loads a missing
 * template and waits for it, Get insists that it is there, and both end in InstantiateTemplate.
 * Release drops the template, so the next GetAsync loads again.
 */
#include "game/ui/CacheManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"

#include <stdexcept>

namespace {
eng::Assets& AssetLoader() { return eng::Engine::Get().Service<eng::Assets>(); }

// Reports through shared pointers, which stay valid whichever coroutine ends first. A failure sets
// done too; otherwise the waiting GetAsync would never resume.
eng::Task<void> LoadTemplate(std::string key, std::shared_ptr<CacheManager::Template> out, std::shared_ptr<bool> done) {
  try {
    eng::Assets& assets = AssetLoader();
    *out = co_await assets.LoadAssetAsync<eng::PrefabAsset>(key);
  } catch (...) {
    eng::LogFailure(fmt::format("[CacheManager] Failed to load '{}': ", key));
    *out = nullptr;
  }
  *done = true;
}
}  // namespace

eng::Task<eng::GameObject*> CacheManager::GetAsync(std::string key, eng::Transform* parent) {
  // The parent may be destroyed during the wait. hadParent tells that case from a call without a
  // parent, which is valid.
  eng::Ref<eng::Transform> parentRef(parent);
  const bool hadParent = parent != nullptr;
  if (!defaultTemplatePool.count(key)) {
    auto result = std::make_shared<Template>();
    auto done = std::make_shared<bool>(false);
    defaultHandlerPool[key] = AssetLoader().LoadsStarted(key) + 1;
    LoadTemplate(key, result, done).Forget();
    std::function<bool()> loaded = [done] { return *done; };
    co_await eng::WaitUntil(std::move(loaded));
    // Stored even when empty, which marks the key as failed.
    defaultTemplatePool[key] = *result;
  }
  if (hadParent && !parentRef)
    throw eng::MissingReference("The parent for '" + key + "' was destroyed before its instance arrived");
  co_return &InstantiateTemplate(key, parentRef.TryGet());
}

eng::GameObject& CacheManager::Get(const std::string& key, eng::Transform* parent) {
  if (!defaultTemplatePool.count(key))
    throw std::logic_error("CacheManager::Get: '" + key + "' is not loaded yet; load it with GetAsync first");
  return InstantiateTemplate(key, parent);
}

eng::GameObject& CacheManager::InstantiateTemplate(const std::string& key, eng::Transform* parent) {
  const Template& prefab = defaultTemplatePool.at(key);
  // An empty template is a remembered failure.
  if (!prefab) throw std::runtime_error("CacheManager: the template '" + key + "' failed to load");
  return prefab->Instantiate(parent);
}

void CacheManager::Release(const std::string& key) {
  if (!defaultHandlerPool.count(key)) return;
  // A failed load left no template, so nothing is given back to the loader.
  if (defaultTemplatePool.count(key) && defaultTemplatePool[key]) AssetLoader().Release(key);
  defaultHandlerPool.erase(key);
  defaultTemplatePool.erase(key);
}

void CacheManager::ReleaseAll() {
  // Keys are copied because Release erases from the map being read.
  std::vector<std::string> keys;
  for (const auto& [key, handle] : defaultHandlerPool) keys.push_back(key);
  for (const auto& key : keys) Release(key);
  defaultTemplatePool.clear();
}
