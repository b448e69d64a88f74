#pragma once
// Turns animation events into sounds and named callbacks: "PlaySfx" (text parameter: the effect),
// "CallCb" (text parameter: the callback name) and "Hide".
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <string>

class AnimEvent : public eng::Component, public eng::AnimationEventReceiver {
 public:
  // Plays the effect once through the sound front end.
  void PlaySfx(const std::string& addrName);
  // Stores cb under cbName, replacing an earlier one.
  void SetCb(const std::string& cbName, std::function<void()> cb);
  // Runs the callback stored under cbName; nothing when there is none.
  void CallCb(const std::string& cbName);
  // Deactivates the own object.
  void Hide();

  void OnAnimationEvent(const eng::AnimationEvent& event) override;

 private:
  std::map<std::string, std::function<void()>> cbMap;
};
