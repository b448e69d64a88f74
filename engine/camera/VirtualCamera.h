#pragma once
// A virtual camera: a pose and a lens that a CameraBrain on a real camera copies while this one
// is live. The live virtual camera is the enabled one on an active object with the highest
// priority; on a tie, the one raised most recently (its priority set or it enabled last).
//
// With a follow target, the virtual camera keeps the offset it had from the target when the
// target was set (SetFollow) and moves with it every late update; its rotation is its own.
// Clearing the target (SetFollow(nullptr)) leaves the camera where it is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace eng {

class Engine;

class VirtualCamera : public Component {
 public:
  ENG_CLONEABLE(VirtualCamera)
  VirtualCamera() = default;
  VirtualCamera(const VirtualCamera&) = default;

  int Priority() const { return priority_; }
  // Sets the priority and counts as the most recent raise among equal priorities.
  void SetPriority(int priority);

  // Vertical field of view in degrees. Throws std::invalid_argument outside (0, 180).
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);

  Transform* Follow() const { return follow_.TryGet(); }
  void SetFollow(Transform* target);
  const Vector3& FollowOffset() const { return followOffset_; }
  void SetFollowOffset(const Vector3& offset) { followOffset_ = offset; }

  // Order of the last raise (priority set or enabled), increasing over the engine's life.
  uint64_t RaiseOrder() const { return raiseOrder_; }

  // The live virtual camera of the running engine; null when none is enabled.
  static VirtualCamera* Live();

  void RemapReferences(const ObjectRemap& remap) override { follow_ = remap.Map(follow_); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class CameraBrain;
  void ApplyFollow();

  int priority_ = 10;
  float fieldOfView_ = 60.f;
  Ref<Transform> follow_;
  Vector3 followOffset_{0.f};
  uint64_t raiseOrder_ = 0;
};

// The enabled virtual cameras of one engine (a per-engine service).
class VirtualCameraRegistry {
 public:
  explicit VirtualCameraRegistry(Engine&) {}

  void Add(VirtualCamera& camera);
  void Remove(const VirtualCamera& camera);
  uint64_t NextRaise() { return ++raises_; }
  VirtualCamera* Live();

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  uint64_t raises_ = 0;
};

}  // namespace eng
