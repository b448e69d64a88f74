#pragma once
// The steal raid character's poses, drawn from its animator's state every frame: "Idle" breathes
// with the arms at its sides, "Jump" crouches for the take-off and then flies with its arms up and
// its legs tucked, "Get" raises the arms and hops once, "Win" cheers and hops on the spot, and
// "Fail" flails while it falls. Only the model's limbs and its offset move: the character's own
// transform stays the jump's and the fall's.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

class StealNpcPose : public eng::Component {
 public:
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::Transform> model;  // the parts' root, moved up and down by the poses
  eng::Ref<eng::Transform> leftArm, rightArm, leftLeg, rightLeg;  // pivots at the shoulders and hips

  // The pose of a state `time` seconds after it began (the limbs' angles in degrees and the
  // model's height), as Update applies it.
  struct Pose {
    float armSwing = 0.f;   // both arms out from the body, about the forward axis
    float armForward = 0.f; // both arms forward, about the side axis
    float legForward = 0.f; // legs forward (+) and back (-), left and right opposite
    float legTuck = 0.f;    // both legs bent up
    float lift = 0.f;       // the model's height above the character's feet
  };
  static Pose PoseOf(const std::string& state, float time);

 protected:
  void Update() override;
};
