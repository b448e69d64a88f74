#pragma once
// A prefab: a builder that makes a fresh object tree (with its components) under a parent.
#include <functional>
#include <string>

namespace eng {

class GameObject;
class Transform;

struct PrefabAsset {
  using Builder = std::function<GameObject&(Transform* parent)>;
  std::string key;
  Builder builder;

  // Builds a new instance under `parent` (the active scene's root without one), named
  // key + "(Clone)". The builder's failure passes to the caller.
  GameObject& Instantiate(Transform* parent = nullptr) const;
};

}  // namespace eng
