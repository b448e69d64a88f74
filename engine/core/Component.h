#pragma once
// Behaviour attached to a GameObject, with the engine's lifetime callbacks.
#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& GetGameObject() const { return *gameObject_; }
  // False only between construction and attachment to an object.
  bool HasGameObject() const { return gameObject_ != nullptr; }
  Transform& GetTransform() const;

  // Disabled components get no Update and no Start; OnEnable/OnDisable follow every change.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }

  // Canceled when the component is destroyed.
  CancellationToken DestroyToken();

  template <class T>
  T* GetComponent() const;

  // A new component of the same type with the same settings, for cloning objects.
  // Components that can be cloned declare ENG_CLONEABLE(Type) in their class body.
  virtual std::unique_ptr<Component> Clone() const;
  // Called on a clone, before it wakes, with the original-to-clone map of the whole copied tree:
  // components that hold references override it to point them at the copies.
  virtual void RemapReferences(const ObjectRemap& /*remap*/) {}

 protected:
  Component() : Object("") {}
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame loop stops calling a phase that a component does not override: the empty base
  // versions note that they ran. An override never calls them (there is nothing in them).
  virtual void Update() { skippedPhases_ |= kSkipUpdate; }
  virtual void LateUpdate() { skippedPhases_ |= kSkipLateUpdate; }
  virtual void FixedUpdate() { skippedPhases_ |= kSkipFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool pendingStart_ = false;
  bool destroying_ = false;
  static constexpr unsigned char kSkipUpdate = 1, kSkipLateUpdate = 2, kSkipFixedUpdate = 4;
  unsigned char skippedPhases_ = 0;
  size_t registryIndex_ = static_cast<size_t>(-1);
  std::unique_ptr<CancellationTokenSource> destroySource_;
};

#define ENG_CLONEABLE(Type) \
  std::unique_ptr<::eng::Component> Clone() const override { return std::make_unique<Type>(*this); }

}  // namespace eng
