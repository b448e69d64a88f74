#pragma once
// A handle to one physics scene: the main one (stepped by the frame loop's fixed steps) or a
// scene's local one (stepped only by hand with Simulate). A handle stays valid while its scene
// is loaded; a handle of an unloaded scene is invalid and throws std::logic_error when used.
// Queries see colliders enabled or changed since the last step at once, and transforms as they
// were at the last step (Physics::SyncTransforms applies newer moves).
#include "engine/camera/Ray.h"
#include "engine/core/Math.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <span>

namespace eng {

namespace detail {
class PhysicsService;
}

class PhysicsScene {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);

  PhysicsScene() = default;

  bool IsValid() const;
  // The main scene's physics: the one the frame loop steps.
  bool IsMain() const;
  int Handle() const { return id_; }

  // Steps a local physics scene by `step` seconds, then delivers its contact callbacks. A step of
  // 0 does nothing. Throws std::invalid_argument for a negative or non-finite step and
  // std::logic_error for the main scene or an invalid handle.
  void Simulate(float step) const;

  // The nearest hit along the ray within maxDistance, among colliders on the layers of
  // layerMask. Throws std::invalid_argument for a non-finite origin or direction; a zero
  // direction or a negative distance hits nothing.
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  // Every hit, nearest first, into `hits`; when there are more hits than room, the nearest ones.
  // Returns how many were written.
  int Raycast(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> hits,
              float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

  friend bool operator==(const PhysicsScene&, const PhysicsScene&) = default;

 private:
  friend class detail::PhysicsService;
  explicit PhysicsScene(int id) : id_(id) {}
  int id_ = 0;
};

}  // namespace eng
