#pragma once
// Object templates (prefabs) by key, loaded once and kept for the life of the process; every
// request makes a fresh instance, which belongs to the caller. A key whose load failed keeps an
// empty template: that request and every later one fail until the key is released.
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"

#include <map>
#include <memory>
#include <string>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class CacheManager : public Singleton<CacheManager> {
 public:
  using Template = std::shared_ptr<const eng::PrefabAsset>;

  // A new instance under `parent` (the active scene's root without one).
  eng::Task<eng::GameObject*> GetAsync(std::string key, eng::Transform* parent = nullptr);
  // The same for a key that is already loaded; std::logic_error naming the key otherwise (the
  // main thread cannot wait for a load here).
  eng::GameObject& Get(const std::string& key, eng::Transform* parent = nullptr);
  void Release(const std::string& key);
  void ReleaseAll();
  bool IsLoaded(const std::string& key) const { return defaultTemplatePool.count(key) != 0; }

 private:
  eng::GameObject& InstantiateTemplate(const std::string& key, eng::Transform* parent);

  // The key's reference in the asset loader (the last load started for it).
  std::map<std::string, int> defaultHandlerPool;
  std::map<std::string, Template> defaultTemplatePool;
};
