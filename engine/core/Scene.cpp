/*
 * Holds the destructor, which needs the complete GameObject type, and the snapshot of the roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace eng {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

}  // namespace eng
