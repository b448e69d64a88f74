#pragma once
// The Lucky slot machine's container: each activation plays its "Show" state and brings the
// dimming back (active, at the alpha it had when the container first woke); its "Hide" state ends
// with the event "HideEnd", which deactivates the container so that the next show starts again.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <optional>

class LuckySlotContainer : public eng::Component, public eng::AnimationEventReceiver {
 public:
  static constexpr const char* SHOW_STATE = "Show";
  static constexpr const char* HIDE_STATE = "Hide";
  static constexpr const char* HIDE_END_EVENT = "HideEnd";
  static constexpr double SHOW_SECONDS = 0.3;
  static constexpr double HIDE_SECONDS = 0.3;

  eng::Ref<eng::GameObject> dimmed;

  void OnAnimationEvent(const eng::AnimationEvent& event) override;
  // The container's animator with its two states.
  static eng::Animator& AddAnimator(eng::GameObject& container);

 protected:
  void OnEnable() override;

 private:
  std::optional<float> dimmedAlpha_;
};
