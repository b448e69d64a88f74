#pragma once
// Base of the persistent service components: one instance per type, found by the object name
// equal to the type name or created with it on first use, kept across scene loads; a later
// duplicate destroys its own object when it wakes up (the slot: SingletonSlot).
//
// The wake-up and destruction steps are the base's own (Awake and OnDestroy are final): a
// manager with work of its own overrides OnSingletonAwake, which runs after the base step only
// in the instance that took the slot (not in a duplicate that is destroying itself), and
// OnSingletonDestroy, which runs before the base step of that instance. So the base steps run
// for every manager and `instance` never refers to a destroyed object.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/ISingletonCleanup.h"
#include "game/core/SingletonCleaner.h"
#include "game/core/SingletonSlot.h"
#include "game/core/TypeNames.h"

#include <string>

template <class T>
class Singleton : public SingletonSlot<T>, public ISingletonCleanup {
  using Slot = SingletonSlot<T>;

 public:
  // Finds or creates the instance: the stored one; else the T component of the active scene
  // object named after T (none when that object has no T, and nothing is created); else a new
  // object of that name with a T component.
  static T* Instance() {
    if (Slot::instance) return Slot::instance.TryGet();
    T* found = nullptr;
    if (eng::GameObject* go = eng::GameObject::Find(SimpleTypeName<T>())) {
      found = go->GetComponent<T>();
    } else {
      eng::GameObject& created = eng::GameObject::Create(SimpleTypeName<T>());
      found = &created.AddComponent<T>();
    }
    if (found) Slot::instance = found;
    return found;
  }

  // The stored instance, or none; never creates.
  static T* GetInstance() { return Slot::instance.TryGet(); }

  // Destroys the stored instance component (its object stays) and clears the slot.
  static void Destroy() {
    if (T* current = Slot::instance.TryGet()) eng::Destroy(current);
    Slot::instance.Reset();
  }

  // Destroys the own object and clears the slot.
  void Cleanup() override {
    eng::Destroy(this->GetGameObject());
    Slot::instance.Reset();
  }

  std::string GetTypeName() const override { return SimpleTypeName<T>(); }

 protected:
  Singleton() = default;

  void Awake() final {
    if (!this->TakeSlot()) return;
    eng::DontDestroyOnLoad(this->GetGameObject());
    SingletonCleaner::RegisterSingleton(this);
    this->OnSingletonAwake();
  }

  void OnDestroy() final {
    if (this->IsSlotHolder()) this->OnSingletonDestroy();
    SingletonCleaner::UnregisterSingleton(this);
    this->LeaveSlot();
  }

 private:
  friend struct SingletonCleanerTestAccess;

  // Destroys the object of every T component, active or inactive, then clears the slot.
  static void CleanupInstance() {
    for (T* t : eng::GameObject::FindObjectsOfType<T>(true)) eng::Destroy(t->GetGameObject());
    Slot::instance.Reset();
  }
  static void ResetStatics() { CleanupInstance(); }
};
