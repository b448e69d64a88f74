#pragma once
// The cloud curtain over scene switches: "Show" closes it and "Hide" opens it; the end of each
// (the events "FadeInDone" and "FadeOutDone") reaches a one-shot callback or an awaitable. The end
// of "Hide" deactivates the curtain. One movement at a time: a new Show or Hide replaces the
// callback of a movement still in progress.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class Transition : public eng::Component, public eng::AnimationEventReceiver {
 public:
  static constexpr double SHOW_SECONDS = 0.5;
  // The curtain's picture.
  static constexpr const char* CLOUD_ART = "transition_cloud";
  static constexpr double HIDE_SECONDS = 0.5;

  void Show(std::function<void()> onComplete = {});
  void Hide(std::function<void()> onComplete = {});
  eng::Task<void> ShowAsync();
  eng::Task<void> HideAsync();
  void FadeInDone();
  void FadeOutDone();

  void OnAnimationEvent(const eng::AnimationEvent& event) override;

  // The "PopupTransitionCloud" asset.
  static eng::GameObject& BuildCurtain(eng::Transform* parent);

 protected:
  void Awake() override;

 private:
  std::function<void()> fadeInDone;
  std::function<void()> fadeOutDone;
  eng::Ref<eng::Animator> animator;
};
