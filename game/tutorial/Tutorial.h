#pragma once
// The static front of the tutorial: whether a step is completed, and the recording of a
// completion. Its state is the save record's TutorialProgress.
#include "engine/core/Task.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/TutorialProgress.h"

class Tutorial {
 public:
  // CompletedSteps holds the step (logged on every call).
  static bool IsCompleted(E_TutorialStep step);
  // Starts CompleteAsync; a failure is only logged.
  static void Complete(E_TutorialStep step);
  // Records the completion (with the device's UTC time), clears CurrentStep, saves with the file,
  // waits one frame and then, for a first completion, raises TutorialEvents.OnTutorialCompleted.
  // Without player data the save and the wait are skipped.
  static eng::Task<void> CompleteAsync(E_TutorialStep step);
  // Starts the onboarding sequence.
  static void StartOnboarding();

  // The save record's TutorialProgress; without player data a detached temporary record (an
  // error is logged), so what is written to it is lost.
  static TutorialProgress& Progress();

 private:
  static bool HasPlayerData();
};
