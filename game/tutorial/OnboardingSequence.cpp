/*
 * Runs the scripted steps one at a time in a coroutine loop, with the running state in one
 * engine-wide State and the position copied to the player's save record. Start loads the script
 * and picks the first index from that record; ExecuteCurrentStepAndPause then runs, advances and
 * saves until a step waits, fails or ends the script. Next steps past a wait and enters the loop
 * again, but is refused while isExecuting is set. After a restart or scene change during a wait,
 * the nearest earlier tutorial is shown again instead of rerunning the step.
 */
#include "game/tutorial/OnboardingSequence.h"

#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Const.h"
#include "game/core/OvParameter.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/tutorial/OnboardingActions.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialDataLoader.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace {

// The save record's tutorial progress, or none without player data.
TutorialProgress* SavedProgress() {
  // The pointer leads into the live user data, so fetch it when needed and don't keep it across a
  // co_await.
  GameServices* services = GameServices::TryGet();
  if (!services) return nullptr;
  UserDataSystem& uds = services->UserDataSys();
  return uds.userData ? &uds.userData->TutorialProgress : nullptr;
}

// A step cut off because the game quits (its objects go with the engine): no failure. The saved
// step is where the next launch resumes, as after any quit.
bool CanceledByTheQuit(const std::exception_ptr& failure) {
  const eng::Engine* engine = eng::Engine::TryGet();
  // A missing engine counts as quitting too. With an engine and no quit requested, a cancellation
  // is an ordinary failure.
  if (engine && !engine->QuitRequested()) return false;
  // Rethrowing reveals the type held by the exception_ptr. Only OperationCanceled passes, so
  // another error during the quit is still reported as one.
  try {
    std::rethrow_exception(failure);
  } catch (const eng::OperationCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

void SaveWithFile() {
  if (GameServices* services = GameServices::TryGet(); services && services->UserDataSys().userData)
    services->UserDataSys().Save(true);
}

}  // namespace

OnboardingSequence::State& OnboardingSequence::GetState() { return eng::Engine::Get().Service<State>(); }

bool OnboardingSequence::IsActive() { return GetState().isActive; }
bool OnboardingSequence::IsWaitingForUserAction() { return GetState().isWaitingForUserAction; }
bool OnboardingSequence::IsDrillAttackPaused() { return GetState().isDrillAttackPaused; }

float OnboardingSequence::GetProgress() {
  const State& s = GetState();
  if (!s.steps || s.steps->empty()) return 1.f;
  // Counts the steps before the current one: index 3 of 12 gives 0.25. The script stays loaded
  // after ResetToIdle, so an idle sequence that ran before reads 0.
  return static_cast<float>(s.currentStepIndex) / static_cast<float>(s.steps->size());
}

std::pair<int, int> OnboardingSequence::GetFixedDiceValues() {
  const State& s = GetState();
  return {s.fixedDice1, s.fixedDice2};
}

void OnboardingSequence::ConsumeDiceValues() {
  State& s = GetState();
  s.fixedDice1 = 0;
  s.fixedDice2 = 0;
}

std::array<int, 3> OnboardingSequence::GetFixedSlotValues() { return GetState().fixedSlotValues; }

void OnboardingSequence::ConsumeSlotValues() { GetState().fixedSlotValues = {-1, -1, -1}; }

void OnboardingSequence::SetGroundCounter(IDestroyedGroundCounter* counter) {
  // Casts across from the interface to the engine base class, since the state holds the counter as
  // an eng::Ref to an engine object. Null is accepted and clears the registration.
  auto* object = dynamic_cast<eng::Object*>(counter);
  if (counter && !object)
    throw std::invalid_argument("OnboardingSequence: the ground counter must be an engine object");
  GetState().groundCounter = object;
}

std::optional<int> OnboardingSequence::GetDestroyedGroundCount() {
  auto* counter = dynamic_cast<IDestroyedGroundCounter*>(GetState().groundCounter.TryGet());
  if (!counter) return std::nullopt;
  return counter->GetDestroyedGroundCount();
}

// Leaves the script, the saved camera view and the ground counter in place. isExecuting is left
// too, because it guards the step loop and is not part of the sequence's position; Stop clears it
// separately.
void OnboardingSequence::ResetToIdle(State& s) {
  s.isActive = false;
  s.currentStepIndex = 0;
  s.isWaitingForUserAction = false;
  s.fixedDice1 = s.fixedDice2 = 0;
  s.fixedSlotValues = {-1, -1, -1};
  s.isDrillAttackPaused = false;
  s.drillAttackCompleted = false;
  s.isWaitingForSceneReturn = false;
  s.hasSceneReturned = false;
}

// ---- Start

void OnboardingSequence::Start() { StartAsync().Forget(); }

eng::Task<void> OnboardingSequence::StartAsync() {
  State& s = GetState();
  if (s.isActive) {
    eng::Log::Warning("[Onboarding] Already active!");
    co_return;
  }
  // Set before loading, so a second Start is refused from here on. The exits below that leave
  // nothing to run clear it again.
  s.isActive = true;
  s.isWaitingForUserAction = false;
  std::exception_ptr failure;
  try {
    eng::Log::Info("[Onboarding] Loading JSON...");
    std::shared_ptr<const TutorialDataJson> data = TutorialDataLoader::LoadFromJson();
    eng::Log::Info("[Onboarding] Converting to actions...");
    s.steps = TutorialDataLoader::ConvertToOnboardingActions(data.get());
    eng::Log::Info("[Onboarding] Started with {} steps", s.steps->size());
    if (s.steps->empty()) {
      eng::Log::Error("[Onboarding] No steps found! Check TutorialData.json");
      s.isActive = false;
      co_return;
    }
    const int count = static_cast<int>(s.steps->size());
    if (TutorialProgress* progress = SavedProgress()) {
      const int savedIndex = progress->OnboardingStepIndex;
      const bool savedWaiting = progress->IsOnboardingWaitingForUserAction;
      if (Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete)) {
        eng::Log::Info("[Onboarding] Onboarding already completed. Skipping.");
        s.isActive = false;
        co_return;
      }
      // With 20 steps, 0 to 19 resume. The -1 written by Complete or Stop, and an index past the
      // end of a shortened script, start again at 0, which is saved at once.
      if (savedIndex < 0 || savedIndex >= count) {
        eng::Log::Info("[Onboarding] Starting new onboarding sequence");
        s.currentStepIndex = 0;
        SaveProgress();
      } else {
        eng::Log::Info("[Onboarding] Resuming from saved step index: {}, WaitingForUserAction: {}", savedIndex,
                       savedWaiting ? "True" : "False");
        s.currentStepIndex = savedIndex;
        s.isWaitingForUserAction = savedWaiting;
        // A saved wait does not enter the loop, so the wait step isn't run a second time; the
        // restored flag lets Next continue from here.
        if (savedWaiting) {
          eng::Log::Info("[Onboarding] Resuming in WaitForUserAction state - skipping re-execution of current step");
          ResumeTutorialUI();
          co_return;
        }
      }
    } else {
      eng::Log::Warning("[Onboarding] UserData or TutorialProgress is null!");
      s.currentStepIndex = 0;
    }
    eng::Log::Info("[Onboarding] Executing first step...");
    co_await ExecuteCurrentStepAndPause();
    eng::Log::Info("[Onboarding] First step execution completed.");
  } catch (...) {
    failure = std::current_exception();
  }
  // Nothing is saved on a quit: the loop saves after every finished step, so the record already
  // points at the interrupted one.
  if (failure && CanceledByTheQuit(failure)) {
    eng::Log::Info("[Onboarding] Stopped by the quit at step {}; the next launch resumes there.",
                   s.currentStepIndex + 1);
    s.isExecuting = false;
    co_return;
  }
  // Step errors are handled inside the loop, so this covers what fails around it, such as loading
  // the script. With isActive cleared, a later Start can try again.
  if (failure) {
    eng::Log::Error("[Onboarding] StartAsync error: " + eng::DescribeException(failure));
    SaveProgress();
    s.isActive = false;
    s.isExecuting = false;
  }
}

// ---- The step loop

eng::Task<void> OnboardingSequence::ExecuteCurrentStepAndPause() {
  State& s = GetState();
  if (s.isExecuting) {
    eng::Log::Warning("[Onboarding] Already executing! Ignoring duplicate call.");
    co_return;
  }
  s.isExecuting = true;
  while (s.isActive && s.steps && s.currentStepIndex < static_cast<int>(s.steps->size())) {
    // A copy, because the action may run for many frames and a new start replaces the script that
    // a reference would point into.
    const OnboardingAction action = (*s.steps)[static_cast<size_t>(s.currentStepIndex)];
    const std::string typeName(EnumName(action.actionType).empty() ? std::to_string(static_cast<int>(action.actionType))
                                                                   : std::string(EnumName(action.actionType)));
    eng::Log::Info("[Onboarding] Step {}/{}: {} - {}", s.currentStepIndex + 1, s.steps->size(), typeName,
                   action.description);
    // A throw from this logging call is dropped, so it can't count as a failed step.
    try {
      Const::SendLog("m_tutorial",
                     {OvParameter("idx", std::to_string(s.currentStepIndex + 1)), OvParameter("actionType", typeName),
                      OvParameter("desc", action.description)},
                     true, false);
    } catch (...) {
    }
    std::exception_ptr failure;
    try {
      co_await OnboardingActions::Execute(action);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure && CanceledByTheQuit(failure)) {
      eng::Log::Info("[Onboarding] Stopped by the quit at step {}; the next launch resumes there.",
                     s.currentStepIndex + 1);
      s.isExecuting = false;
      co_return;
    }
    if (failure) {
      eng::Log::Error("[Onboarding] Error at step {}: {}", s.currentStepIndex + 1, eng::DescribeException(failure));
      // Saved before the waiting flag goes up below, so the wait set here doesn't reach the record
      // and the next launch runs the failed step again. Within this session the raised flag lets
      // Next move past it.
      SaveProgress();
      eng::Log::Warning("[Onboarding] Pausing at step {} due to error. Will retry on next launch.",
                        s.currentStepIndex + 1);
      s.isWaitingForUserAction = true;
      s.isExecuting = false;
      co_return;
    }
    // A wait for the player (the action saved and let go of the loop) or the script's end.
    if (action.actionType == E_OnboardingActionType::WaitForUserAction && s.isWaitingForUserAction) co_return;
    // The loop neither advances nor saves after EndTutorial and doesn't call Complete, so whatever
    // the action left in the record stands.
    if (action.actionType == E_OnboardingActionType::EndTutorial) {
      s.isExecuting = false;
      co_return;
    }
    // Advance first, then save: the record names the next step to run. A quit in the middle of a
    // step therefore repeats that step.
    ++s.currentStepIndex;
    SaveProgress();
  }
  s.isExecuting = false;
  // Reached when the index runs off the end, also when Next steps past a final wait: with 20
  // steps, index 20 skips the loop and completes. isExecuting has to be cleared beforehand, as
  // Complete leaves it alone.
  if (s.isActive && s.steps && s.currentStepIndex >= static_cast<int>(s.steps->size())) Complete();
}

// ---- Saving the position

void OnboardingSequence::SaveProgress() {
  State& s = GetState();
  TutorialProgress* progress = SavedProgress();
  if (!progress) {
    eng::Log::Error("[Onboarding] Cannot save progress: UserData or TutorialProgress is null!");
    return;
  }
  // A standard exception from the save is logged and not passed on, so the sequence carries on
  // with the record's fields already updated in memory.
  try {
    progress->OnboardingStepIndex = s.currentStepIndex;
    progress->IsOnboardingWaitingForUserAction = s.isWaitingForUserAction;
    GameServices::UDS().Save(true);
    eng::Log::Info("[Onboarding] Progress saved - StepIndex: {}, WaitingForUserAction: {}", s.currentStepIndex,
                   s.isWaitingForUserAction);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Onboarding] Failed to save progress: ") + e.what());
  }
}

// ---- Next

void OnboardingSequence::Next() { NextAsync().Forget(); }

eng::Task<void> OnboardingSequence::NextAsync() {
  State& s = GetState();
  eng::Log::Info("[Onboarding] Next() called - IsActive: {}, IsWaiting: {}, IsExecuting: {}", s.isActive,
                 s.isWaitingForUserAction, s.isExecuting);
  if (!s.isActive) {
    eng::Log::Warning("[Onboarding] Not active!");
    co_return;
  }
  if (!s.isWaitingForUserAction) {
    eng::Log::Warning("[Onboarding] Not waiting for user action! Current step is not WaitForUserAction.");
    co_return;
  }
  if (s.isExecuting) {
    eng::Log::Warning("[Onboarding] Already executing! Ignoring Next() call.");
    co_return;
  }
  // The loop returned without advancing over the wait, so that happens here. Waiting at index 4
  // becomes index 5, saved as not waiting and logged as step 6, and the loop runs from there.
  s.isWaitingForUserAction = false;
  ++s.currentStepIndex;
  SaveProgress();
  eng::Log::Info("[Onboarding] Moving to step {}", s.currentStepIndex + 1);
  co_await ExecuteCurrentStepAndPause();
}

// ---- Endings

void OnboardingSequence::Complete() {
  State& s = GetState();
  if (!s.isActive) return;
  // Resetting first makes a repeated call return at the isActive check. The entry in
  // CompletedSteps is what lets later starts skip the onboarding. It is written directly, so
  // unlike Tutorial::CompleteAsync this records no completion time and triggers no event.
  ResetToIdle(s);
  eng::Log::Info("[Onboarding] Completed!");
  TutorialProgress* progress = SavedProgress();
  if (!progress) {
    eng::Log::Error("[Onboarding] Cannot save completion: TutorialProgress is null!");
    return;
  }
  try {
    progress->CompletedSteps.insert(E_TutorialStep::Onboarding_Complete);
    progress->IsOnboardingWaitingForUserAction = false;
    progress->OnboardingStepIndex = -1;
    GameServices::UDS().Save(true);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Onboarding] Failed to save completion: ") + e.what());
  }
}

// Clears the position only in the record in memory and doesn't add Onboarding_Complete. A later
// save of the same record carries the change along.
void OnboardingSequence::CompleteWithoutSave() {
  State& s = GetState();
  if (!s.isActive) return;
  ResetToIdle(s);
  eng::Log::Info("[Onboarding] Completed (state cleared, no save)!");
  if (TutorialProgress* progress = SavedProgress()) {
    progress->IsOnboardingWaitingForUserAction = false;
    progress->OnboardingStepIndex = -1;
  }
}

// Works even when the sequence is idle. It doesn't mark the onboarding as completed, so unless
// that was done earlier, a later Start begins at index 0.
void OnboardingSequence::Stop() {
  State& s = GetState();
  ResetToIdle(s);
  s.isExecuting = false;
  eng::Log::Info("[Onboarding] Stopped!");
  if (TutorialProgress* progress = SavedProgress()) {
    progress->IsOnboardingWaitingForUserAction = false;
    progress->OnboardingStepIndex = -1;
    SaveWithFile();
  }
}

// ---- Notifications

void OnboardingSequence::NotifyDrillAttackComplete() {
  eng::Log::Info("[Onboarding] Drill attack completion notified");
  GetState().drillAttackCompleted = true;
}

void OnboardingSequence::NotifySceneReturned() {
  State& s = GetState();
  // A step that is waiting for the scene gets its flag and nothing is shown. Otherwise the scene
  // change may have interrupted a wait for the player, whose tutorial has to be shown again.
  if (s.isWaitingForSceneReturn) {
    eng::Log::Info("[Onboarding] Scene return notified");
    s.hasSceneReturned = true;
    return;
  }
  eng::Log::Info("[Onboarding] Scene return notified but not waiting - resuming tutorial");
  ResumeAfterSceneChange();
}

// Searches backwards from the step before the current one: at index 5, with ShowTutorial at 1 and
// 3, it shows 3. Callers must have checked that the script exists and the index lies within it.
// foundLog takes the tutorial's name and noneLog the index; both are parsed at run time, so their
// placeholders aren't checked by the compiler.
void OnboardingSequence::ShowNearestTutorial(const char* foundLog, const char* noneLog) {
  const State& s = GetState();
  for (int i = s.currentStepIndex - 1; i >= 0; --i) {
    const OnboardingAction& action = (*s.steps)[static_cast<size_t>(i)];
    if (action.actionType != E_OnboardingActionType::ShowTutorial) continue;
    eng::Log::Info(fmt::format(fmt::runtime(foundLog), EnumToString(action.tutorialStep)));
    Tutorial::Show(action.tutorialStep).Forget();
    return;
  }
  eng::Log::Info(fmt::format(fmt::runtime(noneLog), s.currentStepIndex));
}

void OnboardingSequence::ResumeAfterSceneChange() {
  const State& s = GetState();
  if (!s.isActive || !s.isWaitingForUserAction) {
    eng::Log::Info("[Onboarding] ResumeAfterSceneChange: Not in waiting state, nothing to resume");
    return;
  }
  if (!s.steps || s.currentStepIndex < 0 || s.currentStepIndex >= static_cast<int>(s.steps->size())) {
    eng::Log::Error("[Onboarding] ResumeAfterSceneChange: Invalid state");
    return;
  }
  ShowNearestTutorial("[Onboarding] Resuming tutorial: {}", "[Onboarding] No tutorial to resume at step {}");
}

// Doesn't test for the waiting state as ResumeAfterSceneChange does; StartAsync calls it just
// after restoring a saved wait.
void OnboardingSequence::ResumeTutorialUI() {
  const State& s = GetState();
  if (!s.steps || s.currentStepIndex < 0 || s.currentStepIndex >= static_cast<int>(s.steps->size())) {
    eng::Log::Error("[Onboarding] ResumeTutorialUI: Invalid state");
    return;
  }
  ShowNearestTutorial("[Onboarding] Resuming tutorial UI after app restart: {}",
                      "[Onboarding] No tutorial UI to resume at step {}");
}
