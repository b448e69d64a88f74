#pragma once
// Base of the persistent service components: one instance per type, found by the object name
// equal to the type name or created with it on first use, kept across scene loads; a later
// duplicate destroys its own object when it wakes up.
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
#include "game/core/TypeNames.h"

#include <string>

template <class T>
class Singleton : public eng::Component, public ISingletonCleanup {
 public:
  // Finds or creates the instance: the stored one; else the T component of the active scene
  // object named after T (none when that object has no T, and nothing is created); else a new
  // object of that name with a T component.
  static T* Instance() {
    if (instance) return instance.TryGet();
    T* found = nullptr;
    if (eng::GameObject* go = eng::GameObject::Find(SimpleTypeName<T>())) {
      found = go->GetComponent<T>();
    } else {
      eng::GameObject& created = eng::GameObject::Create(SimpleTypeName<T>());
      found = &created.AddComponent<T>();
    }
    if (found) instance = found;
    return found;
  }

  // The stored instance, or none; never creates.
  static T* GetInstance() { return instance.TryGet(); }

  // Destroys the stored instance component (its object stays) and clears the slot.
  static void Destroy() {
    if (T* current = instance.TryGet()) eng::Destroy(current);
    instance.Reset();
  }

  // Destroys the own object and clears the slot.
  void Cleanup() override {
    eng::Destroy(GetGameObject());
    instance.Reset();
  }

  std::string GetTypeName() const override { return SimpleTypeName<T>(); }

 protected:
  Singleton() = default;

  void Awake() final {
    T* current = instance.TryGet();
    if (current && current != static_cast<T*>(this)) {
      eng::Destroy(GetGameObject());
      return;
    }
    instance = static_cast<T*>(this);
    isSlotHolder_ = true;
    eng::DontDestroyOnLoad(GetGameObject());
    SingletonCleaner::RegisterSingleton(this);
    OnSingletonAwake();
  }

  void OnDestroy() final {
    if (isSlotHolder_) OnSingletonDestroy();
    SingletonCleaner::UnregisterSingleton(this);
    T* current = instance.TryGet();
    if (!current || current == static_cast<T*>(this)) instance.Reset();
  }

  virtual void OnSingletonAwake() {}
  virtual void OnSingletonDestroy() {}

 private:
  friend struct SingletonCleanerTestAccess;

  // Destroys the object of every T component, active or inactive, then clears the slot.
  static void CleanupInstance() {
    for (T* t : eng::GameObject::FindObjectsOfType<T>(true)) eng::Destroy(t->GetGameObject());
    instance.Reset();
  }
  static void ResetStatics() { CleanupInstance(); }

  inline static eng::Ref<T> instance;
  bool isSlotHolder_ = false;
};
