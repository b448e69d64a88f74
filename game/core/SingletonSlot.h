#pragma once
// The instance slot that both manager bases (Singleton and SceneSingleton) keep: one instance
// per type; a later duplicate destroys its own object when it wakes up, and the slot never
// refers to a destroyed object. The bases own Awake and OnDestroy (final) and call TakeSlot and
// LeaveSlot there; a manager with work of its own overrides OnSingletonAwake (after the base
// step, only in the instance that took the slot) and OnSingletonDestroy (before the base step,
// in that instance).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

template <class T>
class SingletonSlot : public eng::Component {
 protected:
  SingletonSlot() = default;

  // Takes the slot; a duplicate destroys its own object instead and gets false.
  bool TakeSlot() {
    T* current = instance.TryGet();
    if (current && current != static_cast<T*>(this)) {
      eng::Destroy(GetGameObject());
      return false;
    }
    instance = static_cast<T*>(this);
    isSlotHolder_ = true;
    return true;
  }
  // Clears the slot unless another instance holds it.
  void LeaveSlot() {
    T* current = instance.TryGet();
    if (!current || current == static_cast<T*>(this)) instance.Reset();
  }
  bool IsSlotHolder() const { return isSlotHolder_; }

  virtual void OnSingletonAwake() {}
  virtual void OnSingletonDestroy() {}

  inline static eng::Ref<T> instance;

 private:
  bool isSlotHolder_ = false;
};
