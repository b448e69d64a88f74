#pragma once
// The scene's pool of asset instances as the stage and the raids use it: an inactive instance of the asset of
// a key (loaded once), or none when the key cannot be loaded. The caller places and activates it.
#include "engine/core/Task.h"

#include <string>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class IInstancePool {
 public:
  virtual ~IInstancePool() = default;
  virtual eng::Task<eng::GameObject*> GetAsync(const std::string& key, eng::Transform* parent = nullptr) = 0;
};
