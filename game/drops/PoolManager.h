#pragma once
// The scene's pool of asset instances: each asset is loaded once by its key and kept, and its
// instances are handed out again once their users have deactivated them. The pool never
// activates, places or deactivates an instance: whoever takes one places and activates it, and
// gives it back by deactivating it. An instance is free when it is inactive and its name does not
// contain "DoNotUse". Pools grow without bound; nothing is destroyed by the pool.
//
// A failed load is not kept: the request fails (an exception to the caller of Get, the failure of
// GetAsync's result), and the next request for that key loads it again.
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/IInstancePool.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PoolManager : public SceneSingleton<PoolManager>, public IInstancePool {
 public:
  static constexpr const char* DO_NOT_USE = "DoNotUse";

  // A scene object "PoolManager" carrying the pool.
  static PoolManager& Build();

  // The first free instance of the key, else a new one under `parent` (the scene root without
  // one), loading the asset at once when needed. A free instance is returned as it is: inactive,
  // where it was, under its old parent.
  eng::GameObject& Get(const std::string& key, eng::Transform* parent = nullptr);
  // The same with the asset loaded without blocking.
  eng::Task<eng::GameObject*> GetAsync(const std::string& key, eng::Transform* parent = nullptr) override;
  // Loads and keeps the key's asset; with `instantiate` also adds one inactive instance at the
  // scene root. Nothing for an empty key. Failures are logged, never thrown.
  void Load(const std::string& key, bool instantiate);
  // Releases the key's asset and forgets the key; its instances stay in the scene, untracked.
  void Release(const std::string& key);
  void ReleaseAll();

  bool IsLoaded(const std::string& key) const { return defaultPrefabPool.count(key) != 0; }
  // Live instances tracked for the key, in creation order.
  std::vector<eng::GameObject*> Instances(const std::string& key) const;

 private:
  static bool IsFree(const eng::GameObject& go);
  eng::GameObject* FindFree(const std::string& key);
  eng::GameObject& LoadObj(const std::string& key, eng::Transform* parent);
  eng::Task<eng::GameObject*> GetObjAsync(std::string key, eng::Ref<eng::Transform> parent, bool hadParent);
  eng::Task<eng::GameObject*> LoadObjAsync(std::string key, eng::Ref<eng::Transform> parent, bool hadParent);
  // The key's template: the kept one, the load on its way, or a new load.
  eng::Task<std::shared_ptr<const eng::PrefabAsset>> PrefabAsync(const std::string& key);
  eng::Task<std::shared_ptr<const eng::PrefabAsset>> LoadPrefabAsync(std::string key);
  eng::Task<void> LoadAsync(std::string key, bool instantiate);
  eng::GameObject& Track(const std::string& key, eng::GameObject& made);
  void Forget(const std::string& key);

  // Loader references held per key (one per load started), released by Release.
  std::map<std::string, int> defaultHandlerPool;
  std::map<std::string, std::shared_ptr<const eng::PrefabAsset>> defaultPrefabPool;
  std::map<std::string, std::vector<eng::Ref<eng::GameObject>>> defaultPool;
  // Loads on their way, shared by the requests that arrive meanwhile.
  std::map<std::string, eng::Task<std::shared_ptr<const eng::PrefabAsset>>> loading;
};
