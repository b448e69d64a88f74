#pragma once
// The step display: puts one tutorial step on screen. It checks whether the step may be shown
// (configuration, prerequisites, condition), optionally stops game time, finds the target
// control, creates the overlay (TutorialHelper) and waits until the step ends; the step is then
// recorded as completed (Tutorial::CompleteAsync). Requests arrive through Tutorial::Show, Fire
// and ForceShow, one queue entry at a time. Failures are logged and end the step; they never
// reach the caller, except a failure of the step it waited for (the wait of a second request).
//
// A step that could never end (no pointer and no auto-hide) is refused at once. An overlay
// destroyed while its step waits (a scene load) ends that wait without completing the step.
// Game time stopped for a step goes back to the player's game speed, not to its earlier value.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/Singleton.h"
#include "game/tutorial/TutorialOptions.h"
#include "game/tutorial/TutorialStepData.h"

#include <optional>
#include <string>

namespace eng {
class GameObject;
}
class TutorialHelper;

class TutorialManager : public Singleton<TutorialManager> {
 public:
  eng::Task<void> ShowAsync(E_TutorialStep step, std::optional<TutorialOptions> options = std::nullopt);
  // Without the completion, prerequisite and condition tests.
  eng::Task<void> ForceShowAsync(E_TutorialStep step, std::optional<TutorialOptions> options = std::nullopt);

  // The object for a target path: active at that path; in an open popup (first segment the
  // popup's key); else the first object of that last name, inactive ones too; none otherwise.
  static eng::GameObject* FindTarget(const std::string& path);
  static bool CheckPrerequisites(const TutorialStepData& config);
  // The step's name contains "Complete": it completes at once, without a target.
  static bool IsCompletionStep(E_TutorialStep step);

  // The overlay of the step on screen, or none.
  TutorialHelper* CurrentHelper() const { return _currentHelper.TryGet(); }

 private:
  eng::Task<void> Run(E_TutorialStep step, std::optional<TutorialOptions> options, bool force);
  static void RestoreTimeScale();

  eng::Ref<TutorialHelper> _currentHelper;
  std::optional<eng::CompletionSource<void>> _currentTcs;
};
