#pragma once
// A reward box on a reward floor of the steal raid: opened by its animator's state "Open"; a big
// box ends the raid as a success. A normal box rises and shrinks away after its coins are taken.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng

class StealPlayerBox : public eng::Component {
 public:
  static constexpr const char* OPEN_STATE = "Open";
  static constexpr float RISE = 0.5f;
  static constexpr float DISAPPEAR_SECONDS = 0.5f;

  bool isBigReward = false;
  eng::Ref<eng::Animator> animator;

  void Open();
  // A hook for the box's animation.
  void OnOpen() {}
  bool IsBigReward() const { return isBigReward; }
  // Fire-and-forget: after `delay` seconds (whole milliseconds) the box rises 0.5 units while it
  // shrinks to nothing over 0.5 s, then it is deactivated.
  void DisappearAfterDelay(float delay);

  // A closed box ("Lid" over "Body"), gold for a big one; its animator opens the lid.
  static StealPlayerBox& Build(const char* name, bool big, eng::Transform* parent);
};
