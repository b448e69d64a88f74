#pragma once
// What each action of the onboarding script does when the step loop (OnboardingSequence) runs
// it: dialogues, highlights, milestones, forced outcomes, the drill's hold, waits for the player
// and the game, camera views and popups. Execute returns when the action is done; a wait for the
// player and the end of the tutorial show in the driver's state; a failure escapes to the loop.
//
// A highlight of a control inside a popup (a step's target path that starts with the popup's key)
// waits, while other popups are open, until that popup is the front one.
//
// The guarded waits (dice count, scene start, destroyed blocks, closed popups, a popup to come to
// the front) give up after 300 s of real time and count as done; Delay and the camera moves run as queue entries with touches
// blocked; action types outside the known ones do nothing.
#include "engine/core/Task.h"
#include "game/tutorial/OnboardingAction.h"

#include <functional>
#include <string>

class OnboardingActions {
 public:
  static constexpr double GUARDED_WAIT_SECONDS = 300.0;
  static constexpr double DIALOGUE_AFTER_SECONDS = 0.3;

  static eng::Task<void> Execute(const OnboardingAction& action);
  // The queued entry of a Delay: the pause itself, in scaled game time.
  static eng::Task<void> Wait(double seconds);

 private:
  // Waits (once per frame) until the condition holds or the time-out; logs success or the warning.
  static eng::Task<void> GuardedWait(std::function<bool()> condition, std::string success, std::string timeout);
  // The popup key of the step's target path ("PopupMenu_MyStar/Panel/CloseButton"), or empty.
  static std::string TargetPopupKey(E_TutorialStep step);
  static eng::Task<void> ShowTutorial(E_TutorialStep step);
  static eng::Task<void> ShowDialogue(OnboardingAction action);
  static eng::Task<void> ShowPointerOnly(OnboardingAction action);
  static eng::Task<void> ShowPopup(OnboardingAction action);
  static eng::Task<void> Delay(float seconds);
  static void SetFlag(const OnboardingAction& action);
  static void EndTutorial(const OnboardingAction& action);
  static void WaitForUserAction();
};
