#pragma once
// Base of the scene managers: the instance registers itself when it wakes up, is never
// created on demand and goes away with its scene; a second one of the same type destroys its
// own object when it wakes up.
//
// As with Singleton<T>, Awake and OnDestroy are the base's own (final): a manager with work of
// its own overrides OnSingletonAwake (after the base step, in the instance that took the slot)
// and OnSingletonDestroy (before the base step, in that instance).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/ISceneSingletonCleanup.h"
#include "game/core/SceneSingletonCleaner.h"

template <class T>
class SceneSingleton : public eng::Component, public ISceneSingletonCleanup {
 public:
  // The instance, or none outside its scene.
  static T* Instance() { return instance.TryGet(); }
  static void SetInstance(T* value) { instance = value; }

  void ResetInstance() override { instance.Reset(); }

 protected:
  SceneSingleton() = default;

  void Awake() final {
    T* current = instance.TryGet();
    if (current && current != static_cast<T*>(this)) {
      eng::Destroy(GetGameObject());
      return;
    }
    instance = static_cast<T*>(this);
    isSlotHolder_ = true;
    SceneSingletonCleaner::RegisterSceneSingleton(this);
    OnSingletonAwake();
  }

  void OnDestroy() final {
    if (isSlotHolder_) OnSingletonDestroy();
    T* current = instance.TryGet();
    if (!current || current == static_cast<T*>(this)) instance.Reset();
    SceneSingletonCleaner::UnregisterSceneSingleton(this);
  }

  virtual void OnSingletonAwake() {}
  virtual void OnSingletonDestroy() {}

 private:
  inline static eng::Ref<T> instance;
  bool isSlotHolder_ = false;
};
