#pragma once
// The object's component of the asked type, added when missing.
#include "engine/core/GameObject.h"

namespace Kestrom {

struct GameObjectExtensions {
  template <class T>
  static T& GetOrAddComponent(eng::GameObject& gameObject) {
    return gameObject.GetOrAddComponent<T>();
  }
};

}  // namespace Kestrom
