#pragma once
// Base of the scene managers: the instance registers itself when it wakes up, is never
// created on demand and goes away with its scene; a second one of the same type destroys its
// own object when it wakes up (the slot: SingletonSlot).
//
// As with Singleton<T>, Awake and OnDestroy are the base's own (final): a manager with work of
// its own overrides OnSingletonAwake (after the base step, in the instance that took the slot)
// and OnSingletonDestroy (before the base step, in that instance).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/ISceneSingletonCleanup.h"
#include "game/core/SceneSingletonCleaner.h"
#include "game/core/SingletonSlot.h"

template <class T>
class SceneSingleton : public SingletonSlot<T>, public ISceneSingletonCleanup {
  using Slot = SingletonSlot<T>;

 public:
  // The instance, or none outside its scene.
  static T* Instance() { return Slot::instance.TryGet(); }
  static void SetInstance(T* value) { Slot::instance = value; }

  void ResetInstance() override { Slot::instance.Reset(); }

 protected:
  SceneSingleton() = default;

  void Awake() final {
    if (!this->TakeSlot()) return;
    SceneSingletonCleaner::RegisterSceneSingleton(this);
    this->OnSingletonAwake();
  }

  void OnDestroy() final {
    if (this->IsSlotHolder()) this->OnSingletonDestroy();
    this->LeaveSlot();
    SceneSingletonCleaner::UnregisterSceneSingleton(this);
  }
};
