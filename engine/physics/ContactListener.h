#pragma once
// Contact callbacks. A component that wants them derives from Component and from
// ContactListener. After each physics step the callbacks reach every listener component of the
// collider's object and, when the collider belongs to a body on another object, of the body's
// object too (also disabled components; inactive objects get nothing).
//
// Rules: collision callbacks need at least one non-kinematic body in the pair; trigger
// callbacks need a trigger and at least one body (kinematic is enough). Two colliders touch from
// the step on which the physics first keeps a contact point for them (when their surfaces come
// within about 0.02 of each other, so that Enter still sees the speed of the impact). Enter
// comes on that step, Stay on every later step while they touch and at least one of them is
// awake, Exit on the first step they no longer touch (also when one of them was disabled or left
// the physics scene, as long as both colliders still exist). A callback is not made once the
// other collider is destroyed (by an earlier callback, say). Order: pairs by the creation order
// of their colliders; in a pair, the earlier-created side first.
namespace eng {

class Collider;
struct Collision;

class ContactListener {
 public:
  virtual ~ContactListener() = default;
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace eng
