/*
 * Hands out inactive instances by key and makes a new one from the kept prefab when none is free.
 * Get loads the prefab on the spot and GetAsync awaits it, but both search with FindFree and
 * record new instances with Track. The asynchronous requests meet in PrefabAsync, which uses the
 * kept prefab, joins a running load or starts one. Release gives back as many loader references as
 * were counted for the key and then drops its entries.
 */
#include "game/drops/PoolManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

namespace {

eng::Assets& Loader() { return eng::Engine::Get().Service<eng::Assets>(); }

}  // namespace

PoolManager& PoolManager::Build() { return eng::GameObject::Create("PoolManager").AddComponent<PoolManager>(); }

bool PoolManager::IsFree(const eng::GameObject& go) {
  return !go.ActiveSelf() && go.Name().find(DO_NOT_USE) == std::string::npos;
}

eng::GameObject* PoolManager::FindFree(const std::string& key) {
  auto it = defaultPool.find(key);
  if (it == defaultPool.end()) return nullptr;
  // Destroyed instances are removed first, so every reference in the loop below can be
  // dereferenced.
  std::erase_if(it->second, [](const eng::Ref<eng::GameObject>& r) { return !r; });
  // Nothing marks the instance as taken. The caller has to activate it before the next request for
  // this key, or both requests get the same object.
  for (const auto& ref : it->second)
    if (IsFree(*ref.TryGet())) return ref.TryGet();
  return nullptr;
}

std::vector<eng::GameObject*> PoolManager::Instances(const std::string& key) const {
  std::vector<eng::GameObject*> out;
  if (auto it = defaultPool.find(key); it != defaultPool.end())
    for (const auto& ref : it->second)
      if (eng::GameObject* go = ref.TryGet()) out.push_back(go);
  return out;
}

eng::GameObject& PoolManager::Track(const std::string& key, eng::GameObject& made) {
  defaultPool[key].emplace_back(made);
  return made;
}

// ---- Synchronous

eng::GameObject& PoolManager::Get(const std::string& key, eng::Transform* parent) {
  if (eng::GameObject* free = FindFree(key)) return *free;
  return Track(key, LoadObj(key, parent));
}

eng::GameObject& PoolManager::LoadObj(const std::string& key, eng::Transform* parent) {
  if (!IsLoaded(key)) {
    std::shared_ptr<const eng::PrefabAsset> prefab = Loader().LoadAsset<eng::PrefabAsset>(key);
    // Counted only after the load has succeeded; if it throws, neither map has changed.
    ++defaultHandlerPool[key];
    defaultPrefabPool[key] = std::move(prefab);
  }
  return defaultPrefabPool.at(key)->Instantiate(parent);
}

// ---- Asynchronous

eng::Task<eng::GameObject*> PoolManager::GetAsync(const std::string& key, eng::Transform* parent) {
  // Records whether a parent was given, because a destroyed parent and no parent both read as null
  // after the wait.
  return GetObjAsync(key, eng::Ref<eng::Transform>(parent), parent != nullptr);
}

eng::Task<eng::GameObject*> PoolManager::GetObjAsync(std::string key, eng::Ref<eng::Transform> parent, bool hadParent) {
  if (eng::GameObject* free = FindFree(key)) co_return free;
  eng::GameObject* made = co_await LoadObjAsync(key, parent, hadParent);
  co_return &Track(key, *made);
}

eng::Task<eng::GameObject*> PoolManager::LoadObjAsync(std::string key, eng::Ref<eng::Transform> parent,
                                                      bool hadParent) {
  eng::Task<std::shared_ptr<const eng::PrefabAsset>> load = PrefabAsync(key);
  std::shared_ptr<const eng::PrefabAsset> prefab = co_await load;
  // Without this check an instance whose parent is gone would silently appear at the scene root.
  if (hadParent && !parent)
    throw eng::MissingReference(fmt::format("The parent of '{}' was destroyed before the instance arrived", key));
  co_return &prefab->Instantiate(parent.TryGet());
}

eng::Task<std::shared_ptr<const eng::PrefabAsset>> PoolManager::PrefabAsync(const std::string& key) {
  if (auto it = defaultPrefabPool.find(key); it != defaultPrefabPool.end()) return eng::FromResult(it->second);
  if (auto running = loading.find(key); running != loading.end()) return running->second;
  eng::Task<std::shared_ptr<const eng::PrefabAsset>> load = LoadPrefabAsync(key);
  // A load that finished at once has already erased its entry in LoadPrefabAsync. Storing it now
  // would keep a finished task in the map, and a failed one would answer the later requests for
  // the key.
  if (!load.IsCompleted()) loading[key] = load;
  return load;
}

eng::Task<std::shared_ptr<const eng::PrefabAsset>> PoolManager::LoadPrefabAsync(std::string key) {
  std::shared_ptr<const eng::PrefabAsset> prefab;
  std::exception_ptr failure;
  try {
    eng::Task<std::shared_ptr<const eng::PrefabAsset>> load = Loader().LoadAssetAsync<eng::PrefabAsset>(key);
    prefab = co_await load;
  } catch (...) {
    failure = std::current_exception();
  }
  // The failure is held back until here so that the entry is erased on success and on failure
  // alike.
  loading.erase(key);
  if (failure) std::rethrow_exception(failure);  // forgotten: the next request loads again
  // If Get loads the same key while this load is running, the count reaches 2, and Release then
  // gives back two references.
  ++defaultHandlerPool[key];
  defaultPrefabPool[key] = prefab;
  co_return prefab;
}

void PoolManager::Load(const std::string& key, bool instantiate) {
  if (key.empty()) return;
  LoadAsync(key, instantiate).Forget();
}

eng::Task<void> PoolManager::LoadAsync(std::string key, bool instantiate) {
  try {
    eng::Task<std::shared_ptr<const eng::PrefabAsset>> load = PrefabAsync(key);
    std::shared_ptr<const eng::PrefabAsset> prefab = co_await load;
    if (instantiate) {
      eng::GameObject& go = prefab->Instantiate(nullptr);
      // Deactivated before it is tracked, because only an inactive instance counts as free for the
      // next request.
      go.SetActive(false);
      Track(key, go);
    }
  } catch (...) {
    eng::LogFailure(fmt::format("[PoolManager] Load failed for key {0}: ", key));
  }
}

// ---- Release

void PoolManager::Release(const std::string& key) {
  auto it = defaultHandlerPool.find(key);
  if (it == defaultHandlerPool.end()) return;
  for (int i = 0; i < it->second; ++i) Loader().Release(key);
  Forget(key);
}

void PoolManager::Forget(const std::string& key) {
  defaultHandlerPool.erase(key);
  defaultPrefabPool.erase(key);
  defaultPool.erase(key);
}

void PoolManager::ReleaseAll() {
  for (const auto& [key, count] : defaultHandlerPool)
    for (int i = 0; i < count; ++i) Loader().Release(key);
  defaultHandlerPool.clear();
  defaultPrefabPool.clear();
  defaultPool.clear();
}
