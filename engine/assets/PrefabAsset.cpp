/*
 * Runs the builder, then corrects the parent if needed and sets the name last, overriding the
 * builder's.
 */
#include "engine/assets/PrefabAsset.h"

#include "engine/core/GameObject.h"

namespace eng {

GameObject& PrefabAsset::Instantiate(Transform* parent) const {
  GameObject& go = builder(parent);
  if (parent && go.GetTransform().Parent() != parent) go.GetTransform().SetParent(parent, false);
  go.SetName(key + "(Clone)");
  return go;
}

}  // namespace eng
