#pragma once
// The static front of the tutorial: whether a step is completed, the recording of completions,
// the bookkeeping of the tutorial progress, requests to show a step's highlight (each one entry
// of the action queue, without touch blocking, run by TutorialManager) and the onboarding's
// controls (forwarded to OnboardingSequence). Its state is the save record's TutorialProgress.
#include "engine/core/Task.h"
#include "engine/time/DateTime.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/TutorialProgress.h"
#include "game/tutorial/TutorialOptions.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

class TutorialManager;

class Tutorial {
 public:
  // ---- Queries
  // CompletedSteps holds the step (logged on every call).
  static bool IsCompleted(E_TutorialStep step);
  static bool IsSkipped(E_TutorialStep step);
  static bool IsDisabled();
  static E_TutorialStep GetCurrentStep();
  static bool IsInProgress();
  static int GetCompletedCount();
  // The members of E_TutorialStep but None (14).
  static int GetTotalCount();
  // Completed over total; 1 when there are no steps.
  static float GetProgress();
  static std::optional<eng::DateTime> GetCompletionTime(E_TutorialStep step);
  static std::set<E_TutorialStep> GetCompletedSteps();
  static bool IsOnboardingActive();
  static float GetOnboardingProgress();
  // The step display (found or created on first use).
  static TutorialManager* Manager();

  // ---- Completion and bookkeeping
  // Starts CompleteAsync; a failure is only logged.
  static void Complete(E_TutorialStep step);
  // Records the completion (with the device's UTC time), clears CurrentStep, saves with the file,
  // waits one frame and then, for a first completion, raises TutorialEvents.OnTutorialCompleted.
  // Without player data the save and the wait are skipped.
  static eng::Task<void> CompleteAsync(E_TutorialStep step);
  // Completes the step in progress, if any (its highlight stays on screen).
  static void ForceComplete();
  // Every step but None completed, without times or events; saved without the file.
  static void CompleteAll();
  // The bookkeeping operations below save without the file.
  static void Skip(E_TutorialStep step);
  static void Reset(E_TutorialStep step);
  // Clears the completed, skipped and timed steps, the current step and the disabled flag (the
  // onboarding's fields stay).
  static void ResetAll();
  static void Disable();
  static void Enable();
  static void PrintStatus();

  // ---- Showing steps (queued; one step on screen at a time)
  // Queues the step display (Q::Run) and completes when it has run; at once while disabled.
  static eng::Task<void> Show(E_TutorialStep step, std::optional<TutorialOptions> options = std::nullopt);
  // Show unless disabled or already completed (logged).
  static eng::Task<void> ShowIfNeeded(E_TutorialStep step, std::optional<TutorialOptions> options = std::nullopt);
  // As Show, queued with Q::Fire: returns at once.
  static void Fire(E_TutorialStep step, std::optional<TutorialOptions> options = std::nullopt);
  // Fire unless disabled or completed, silently.
  static void FireIfNeeded(E_TutorialStep step, std::optional<TutorialOptions> options = std::nullopt);
  // No disabled test, no completion, prerequisite or condition test in the display.
  static eng::Task<void> ForceShow(E_TutorialStep step, std::optional<TutorialOptions> options = std::nullopt);
  // ShowIfNeeded for each step in order.
  static eng::Task<void> ShowSequence(std::vector<E_TutorialStep> steps);
  static eng::Task<void> ShowSequence(std::vector<std::pair<E_TutorialStep, std::optional<TutorialOptions>>> steps);

  // ---- The onboarding
  static void StartOnboarding();
  static void NextOnboardingStep();
  // Stops the onboarding (its saved index back to -1); records no milestone.
  static void CompleteOnboarding();

  // The save record's TutorialProgress; without player data a detached temporary record (an
  // error is logged), so what is written to it is lost.
  static TutorialProgress& Progress();

 private:
  static bool HasPlayerData();
  static void SaveWithoutFile();
};
