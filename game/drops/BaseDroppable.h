#pragma once
// The pickup every kind builds on: thrown out of a block or box with its own extra gravity, landed
// when it touches the ground ("Ground" or the layer "Enemy") after 0.2 s, granted without display
// when it has not landed 2 s after its throw or when it leaves the top block's footprint (grown by
// 0.5) after 0.2 s, and collected with a short pop, a flight to its HUD counter, an effect, the
// grant and a reset that makes the object reusable. A plain BaseDroppable grants nothing.
//
// A collection always ends the same way: the object is reset (inactive, on its own layer, at its
// initial scale, not kinematic), the kind grants once and onComplete runs, whatever failed on the
// way (the failure is logged). The overlay-camera reference a collection takes is released by the
// reset, and only a reference the pickup took is released.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/physics/ContactListener.h"
#include "game/core/LargeNumber.h"
#include "game/drops/IDroppable.h"

#include <functional>
#include <optional>

namespace eng {
class Camera;
class GameObject;
class RectTransform;
class Rigidbody;
class Transform;
}  // namespace eng

class BaseDroppable : public eng::Component, public IDroppable, public eng::ContactListener {
 public:
  ENG_CLONEABLE(BaseDroppable)

  static constexpr float OUT_OF_BOUNDS_MARGIN = 0.5f;
  static constexpr float SAFE_AREA_INSET = 1.5f;
  static constexpr float LINEAR_DAMPING = 0.05f;

  // The top block's collision footprint in the block's own axes: the first box collider in its
  // hierarchy, its centre and size measured in the block's frame.
  struct Footprint {
    eng::Vector3 centre{0.f};
    eng::Vector3 size{0.f};
  };
  static std::optional<Footprint> GroundFootprint(const eng::Transform& topGround);
  // The throw offsets (x, z) allowed from `local` (a point in the block's frame): the range
  // [max(c - h - p, -limit), min(c + h - p, limit)] per axis, with h the half size less 1.5. None
  // when the point lies outside the safe area or a range is empty.
  struct SpreadRange {
    float minX, maxX, minZ, maxZ;
  };
  static std::optional<SpreadRange> SafeSpreadRange(const Footprint& footprint, const eng::Vector3& local, float limit);

  // ---- Tuning (constants of the class; a kind may override them)
  virtual float MoveDuration() const { return 0.25f; }
  virtual float ScaleDuration() const { return 0.25f; }
  virtual float TargetScaleMultiplier() const { return 0.7f; }
  virtual float MinDropDuration() const { return 0.2f; }
  virtual float GravityApplyDelay() const { return 0.5f; }
  virtual float DropTimeout() const { return 2.f; }
  virtual float DropForceMin() const { return 8.5f; }
  virtual float DropForceMax() const { return 10.5f; }
  virtual float DropHorizontalSpread() const { return 0.6f; }
  virtual float DropTorque() const { return 1.f; }
  virtual float FallMultiplier() const { return 8.f; }
  virtual float UpMultiplier() const { return 5.f; }

  // ---- IDroppable
  eng::GameObject& SceneObject() const override { return GetGameObject(); }
  void Drop() override;
  void Collect(std::function<void()> onComplete = {}) override;
  void SetValue(const LargeNumber& value) override { itemValue = value; }
  LargeNumber GetValue() const override { return itemValue; }
  bool IsDropped() const override { return isDropped; }
  void SetMoveTarget(eng::GameObject* target) override;

  eng::GameObject* GetMoveTarget() const { return customMoveTarget.TryGet(); }
  const eng::Vector3& InitialScale() const { return initialScale; }
  bool ApplyCustomGravity() const { return applyCustomGravity; }
  int OriginalLayer() const { return originalLayer; }
  float DropStartTime() const { return dropStartTime; }
  // A copy that never falls, lands or runs the safety rules; it only waits for Collect.
  void InitializeForClone();
  // The throw offsets (x, z) per unit of upward component.
  virtual eng::Vector2 CalculateSafeHorizontalSpread();
  // The grant without display (no pop, flight, effect or sound, no onComplete), then the reset.
  void CollectSilently();

  // The contact handler: a landing is a contact-begin with "Ground" or the layer "Enemy" after
  // MinDropDuration.
  void OnCollisionEnter(const eng::Collision& collision) override;

  bool showSafeArea = false;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // The grant of the kind (nothing here).
  virtual void OnCollected() {}
  virtual void PlayCollectEffect(const eng::Vector3& position);
  virtual eng::Task<void> PlayCollectAnimation();
  virtual eng::Task<void> MoveToTarget(eng::Ref<eng::GameObject> obj);
  virtual void OnArrivedAtTarget() {}
  virtual void DeactivateAndReset(eng::GameObject& obj);
  // Where the HUD element stands in the world as `targetCamera` sees it (10 in front of it).
  virtual eng::Vector3 RectTransformToWorldPosition(eng::RectTransform& rectTransform, eng::Camera* targetCamera);
  // Lands the pickup when `other` is ground.
  void HandleContact(const eng::GameObject& other);

  eng::Ref<eng::Rigidbody> rb;
  bool isDropped = false;
  eng::Vector3 initialScale{1.f};
  LargeNumber itemValue = LargeNumber::Zero();
  eng::Ref<eng::GameObject> customMoveTarget;
  float dropStartTime = 0.f;
  float landedTime = 0.f;
  bool applyCustomGravity = false;
  int originalLayer = 0;

 private:
  eng::Task<void> CollectFlow(std::function<void()> onComplete);
  eng::Task<void> EnableGravityAfterDelay();
  void CheckDropSafety();
  bool IsOutOfGroundBounds() const;
  void ReleaseCameraReference();

  // Whether this pickup holds an overlay-camera reference; a copy of the pickup holds none.
  struct HeldReference {
    bool held = false;
    HeldReference() = default;
    HeldReference(const HeldReference&) {}
    HeldReference& operator=(const HeldReference&) { return *this; }
  };
  HeldReference holdsCameraReference;
};
