#pragma once
// The stage overlay of the rank race's reward track ("RankRewardProgressHud"): hidden until the
// cycle item's count rises (bursts within 100 ms of unscaled time count once, for the last value;
// the first value only sets the mark), then shown once the popup layer is empty, and after
// `delayBeforeAnimation` its bar checks the track. When the bar's animation ends the overlay waits
// 1 s, plays its tween backwards (250 ms) and hides. With `startActive` it stays visible and
// checks at once. It waits up to 10 s for the rank event's record and hides when none comes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/reactive/Subscription.h"
#include "game/core/LargeNumber.h"

#include <memory>

namespace eng {
class Transform;
class TweenAnimation;
}  // namespace eng
class RankRewardProgress;

class Event_RankRewardProgressHud : public eng::Component {
 public:
  static constexpr const char* NAME = "RankRewardProgressHud";
  static constexpr double RECORD_WAIT_SECONDS = 10.0;
  static constexpr double QUIET_SECONDS = 0.1;
  static constexpr double HIDE_WAIT_SECONDS = 1.0;
  static constexpr double HIDE_SECONDS = 0.25;

  eng::Ref<RankRewardProgress> rewardProgressComponent;
  bool startActive = false;
  float delayBeforeAnimation = 0.5f;

  void AutoInitialize();
  void OnRewardAnimationCompleted();
  bool IsInitialized() const { return isInitialized; }
  const LargeNumber& PreviousItemCount() const { return previousItemCount; }

  // The overlay under `parent`: its bar and tween (a scale-in).
  static Event_RankRewardProgressHud& Build(eng::Transform& parent);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static eng::Task<void> WaitForRecord(eng::Ref<Event_RankRewardProgressHud> self);
  // Shows or hides it without (de)activating it, through a canvas group.
  void SetSeen(bool seen);
  void OnItemCount(const LargeNumber& value);
  static eng::Task<void> ShowAndCheck(eng::Ref<Event_RankRewardProgressHud> self);
  static eng::Task<void> HideAfterAnimation(eng::Ref<Event_RankRewardProgressHud> self);

  bool isInitialized = false;
  eng::Ref<eng::TweenAnimation> anim;
  LargeNumber previousItemCount = LargeNumber(-1);
  eng::Subscription countSubscription_;
  eng::Subscription completedSubscription_;
};
