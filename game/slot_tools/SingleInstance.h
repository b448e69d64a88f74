#pragma once
// One instance of a package component per running engine: the first to claim it holds it until it
// is destroyed; a later one destroys its own object.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Kestrom {

template <class T>
class SingleInstance {
 public:
  // The running engine's instance, or null.
  static T* Get() {
    eng::Engine* engine = eng::Engine::TryGet();
    auto* slot = engine ? engine->TryService<Slot>() : nullptr;
    return slot ? slot->instance.TryGet() : nullptr;
  }
  // Called when `self` wakes: false, with its object destroyed, when another instance holds it.
  static bool Claim(T& self) {
    auto& slot = eng::Engine::Get().Service<Slot>();
    if (slot.instance && slot.instance.TryGet() != &self) {
      eng::Destroy(&self.GetGameObject());
      return false;
    }
    slot.instance = &self;
    return true;
  }
  // Called when `self` is destroyed.
  static void Release(T& self) {
    if (eng::Engine* engine = eng::Engine::TryGet())
      if (auto* slot = engine->TryService<Slot>(); slot && slot->instance.TryGet() == &self) slot->instance = nullptr;
  }

 private:
  struct Slot {
    explicit Slot(eng::Engine&) {}
    eng::Ref<T> instance;
  };
};

}  // namespace Kestrom
