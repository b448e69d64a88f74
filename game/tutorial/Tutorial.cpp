/*
 * Keeps the record of which tutorial steps are done, skipped or current, and puts steps on screen
 * through the UI queue. Queries and changes go through Progress, which reaches into the player's
 * data or, without any, hands back a throwaway record. Completing a step saves with Save(true),
 * the other edits here with Save(false). Show, Fire and ForceShow wrap RunShow in a queue entry
 * that calls the TutorialManager; Show and ForceShow wait for that entry, Fire doesn't. The
 * onboarding calls are passed on to OnboardingSequence.
 */
#include "game/tutorial/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/TutorialEvents.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/Q.h"

#include <string>

namespace {

// One shared object, emptied on every call so that earlier writes don't show up again. A later
// call therefore also wipes what an earlier reference points to, and nothing written here reaches
// a save.
TutorialProgress& Detached() {
  static TutorialProgress detached;
  detached = TutorialProgress{};
  return detached;
}

std::string JoinSteps(const std::set<E_TutorialStep>& steps) {
  std::string text;
  for (E_TutorialStep step : steps) {
    if (!text.empty()) text += ", ";
    text += EnumToString(step);
  }
  return text;
}

// The step display's run of one request (a queue entry).
eng::Task<void> RunShow(E_TutorialStep step, std::optional<TutorialOptions> options, bool force) {
  // step and options are by-value parameters, so this coroutine has its own copies and doesn't
  // depend on the queue's lambda staying alive.
  TutorialManager* manager = Tutorial::Manager();
  if (force)
    co_await manager->ForceShowAsync(step, std::move(options));
  else
    co_await manager->ShowAsync(step, std::move(options));
}

}  // namespace

bool Tutorial::HasPlayerData() { return GameServices::UDS().userData != nullptr; }

TutorialProgress& Tutorial::Progress() {
  // Missing player data and exceptions alike end in the detached record, so callers need no null
  // check, but their changes are then lost.
  try {
    if (!HasPlayerData()) {
      eng::Log::Error("[Tutorial] UserData is null! Cannot access TutorialProgress. Returning temporary instance.");
      return Detached();
    }
    return GameServices::UDS().GetUD().TutorialProgress;
  } catch (...) {
    eng::LogFailure("[Tutorial] Failed to get TutorialProgress: ");
    return Detached();
  }
}

void Tutorial::SaveWithoutFile() {
  if (HasPlayerData()) GameServices::UDS().Save(false);
}

// ---- Queries

bool Tutorial::IsCompleted(E_TutorialStep step) {
  const TutorialProgress& progress = Progress();
  const bool completed = progress.CompletedSteps.count(step) != 0;
  eng::Log::Info("[Tutorial] IsCompleted({}): {}, Total completed: {}", EnumToString(step), completed,
                 progress.CompletedSteps.size());
  return completed;
}

bool Tutorial::IsSkipped(E_TutorialStep step) { return Progress().SkippedSteps.count(step) != 0; }

bool Tutorial::IsDisabled() { return Progress().IsDisabled; }

E_TutorialStep Tutorial::GetCurrentStep() { return Progress().CurrentStep; }

bool Tutorial::IsInProgress() { return GetCurrentStep() != E_TutorialStep::None; }

int Tutorial::GetCompletedCount() { return static_cast<int>(Progress().CompletedSteps.size()); }

// None has an entry in the table but is no step, hence the minus one: 21 entries would make 20
// steps, and 5 completed ones then read as 0.25 in GetProgress.
int Tutorial::GetTotalCount() { return static_cast<int>(EnumTable<E_TutorialStep>::kEntries.size()) - 1; }

float Tutorial::GetProgress() {
  const int total = GetTotalCount();
  return total == 0 ? 1.f : static_cast<float>(GetCompletedCount()) / static_cast<float>(total);
}

std::optional<eng::DateTime> Tutorial::GetCompletionTime(E_TutorialStep step) {
  const TutorialProgress& progress = Progress();
  auto it = progress.CompletionTimes.find(step);
  // No time doesn't mean not completed: CompleteAll and the end of the onboarding add steps
  // without one.
  if (it == progress.CompletionTimes.end()) return std::nullopt;
  return it->second;
}

std::set<E_TutorialStep> Tutorial::GetCompletedSteps() { return Progress().CompletedSteps; }

bool Tutorial::IsOnboardingActive() { return OnboardingSequence::IsActive(); }

float Tutorial::GetOnboardingProgress() { return OnboardingSequence::GetProgress(); }

TutorialManager* Tutorial::Manager() { return TutorialManager::Instance(); }

// ---- Completion and bookkeeping

void Tutorial::Complete(E_TutorialStep step) { CompleteAsync(step).Forget(); }

eng::Task<void> Tutorial::CompleteAsync(E_TutorialStep step) {
  eng::Log::Info("[Tutorial] Complete() called for: {} ({})", EnumToString(step), static_cast<int>(step));
  TutorialProgress& progress = Progress();
  eng::Log::Info("[Tutorial] CompletedSteps count before: {}, contains: {}", progress.CompletedSteps.size(),
                 progress.CompletedSteps.count(step) != 0);
  // Read before the insert, which would make it true. Completing a step again refreshes its time
  // and saves, but triggers no event.
  const bool wasCompleted = progress.CompletedSteps.count(step) != 0;
  progress.CompletedSteps.insert(step);
  progress.CompletionTimes[step] = eng::DateTime::UtcNowFromSystem();
  progress.CurrentStep = E_TutorialStep::None;
  eng::Log::Info("[Tutorial] CompletedSteps count after: {}, contains: {}", progress.CompletedSteps.size(),
                 progress.CompletedSteps.count(step) != 0);
  eng::Log::Info("[Tutorial] CompletedSteps content: [" + JoinSteps(progress.CompletedSteps) + "]");

  // The progress reference isn't used past the co_await. The event follows the save by a frame;
  // without player data it comes at once, and the changes above went to the detached record.
  if (HasPlayerData()) {
    GameServices::UDS().Save(true);
    co_await eng::NextFrame();
    eng::Log::Info("[Tutorial] Save(true) completed for step: {}", EnumToString(step));
  }
  if (!wasCompleted) TutorialEvents::TriggerCompleted(step);
}

void Tutorial::ForceComplete() {
  const E_TutorialStep current = GetCurrentStep();
  if (current != E_TutorialStep::None) Complete(current);
}

// Fills only CompletedSteps: no completion times and no events, unlike CompleteAsync. Steps marked
// as skipped keep that mark.
void Tutorial::CompleteAll() {
  TutorialProgress& progress = Progress();
  for (const auto& entry : EnumTable<E_TutorialStep>::kEntries)
    if (entry.value != E_TutorialStep::None) progress.CompletedSteps.insert(entry.value);
  SaveWithoutFile();
  eng::Log::Info("[Tutorial] All tutorials completed.");
}

// Skipped and completed are separate sets, so IsCompleted answers as before. CurrentStep is
// cleared whichever step is passed in.
void Tutorial::Skip(E_TutorialStep step) {
  TutorialProgress& progress = Progress();
  progress.SkippedSteps.insert(step);
  progress.CurrentStep = E_TutorialStep::None;
  SaveWithoutFile();
  eng::Log::Info("[Tutorial] Skipped: {}", EnumToString(step));
}

// Forgets one step, so ShowIfNeeded no longer holds it back as completed. CurrentStep is left
// alone.
void Tutorial::Reset(E_TutorialStep step) {
  TutorialProgress& progress = Progress();
  progress.CompletedSteps.erase(step);
  progress.SkippedSteps.erase(step);
  progress.CompletionTimes.erase(step);
  SaveWithoutFile();
  eng::Log::Info("[Tutorial] Reset: {}", EnumToString(step));
}

// Also turns a disabled system back on. The saved onboarding position isn't touched, but
// Onboarding_Complete goes with the other steps, so a finished onboarding, whose index is -1, can
// start again from 0.
void Tutorial::ResetAll() {
  TutorialProgress& progress = Progress();
  progress.CompletedSteps.clear();
  progress.SkippedSteps.clear();
  progress.CompletionTimes.clear();
  progress.CurrentStep = E_TutorialStep::None;
  progress.IsDisabled = false;
  SaveWithoutFile();
  eng::Log::Info("[Tutorial] All tutorials reset.");
}

// Show and Fire test this switch when a step is requested, so the method itself doesn't remove
// entries already in the queue. ForceShow doesn't test it.
void Tutorial::Disable() {
  Progress().IsDisabled = true;
  SaveWithoutFile();
  eng::Log::Info("[Tutorial] System disabled by user.");
}

void Tutorial::Enable() {
  Progress().IsDisabled = false;
  SaveWithoutFile();
  eng::Log::Info("[Tutorial] System enabled.");
}

void Tutorial::PrintStatus() {
  const TutorialProgress& progress = Progress();
  eng::Log::Info("=== 튜토리얼 시스템 상태 ===");
  eng::Log::Info("시스템 비활성화: {}", progress.IsDisabled);
  eng::Log::Info("현재 단계: {}", EnumToString(progress.CurrentStep));
  eng::Log::Info("완료된 단계: {}/{} ({:.1f}%)", progress.CompletedSteps.size(), GetTotalCount(),
                 GetProgress() * 100.f);
  eng::Log::Info("건너뛴 단계: {}", progress.SkippedSteps.size());
  if (IsOnboardingActive())
    eng::Log::Info("온보딩 활성화: 진행률 {:.1f}%", GetOnboardingProgress() * 100.f);
  else
    eng::Log::Info("온보딩: 비활성화");
  if (!progress.CompletedSteps.empty()) {
    eng::Log::Info("완료된 튜토리얼:");
    for (E_TutorialStep step : progress.CompletedSteps) {
      auto it = progress.CompletionTimes.find(step);
      eng::Log::Info("  - {} (완료: {})", EnumToString(step),
                     it == progress.CompletionTimes.end() ? std::string() : it->second.ToString());
    }
  }
  eng::Log::Info(std::string(24, '='));
}

// ---- Showing steps

eng::Task<void> Tutorial::Show(E_TutorialStep step, std::optional<TutorialOptions> options) {
  // Only the switch is tested here, not completion; ShowIfNeeded adds that. The false given to the
  // queue below is where the camera moves pass true to have touches blocked.
  if (IsDisabled()) {
    eng::Log::Info("[Tutorial] System disabled. Skipping {}", EnumToString(step));
    co_return;
  }
  // Named first: GCC 12 destroys a capturing lambda built inside a co_await expression twice.
  auto body = [step, options]() -> eng::Task<void> { return RunShow(step, options, false); };
  eng::Task<void> queued = Q::Run(std::move(body), false);
  co_await queued;
}

// Returns at once for a completed step, so an awaiting caller goes straight on; otherwise it waits
// until the queue entry has finished.
eng::Task<void> Tutorial::ShowIfNeeded(E_TutorialStep step, std::optional<TutorialOptions> options) {
  if (IsDisabled() || IsCompleted(step)) {
    eng::Log::Info("[Tutorial] {} already completed or disabled. Skipping.", EnumToString(step));
    co_return;
  }
  co_await Show(step, std::move(options));
}

void Tutorial::Fire(E_TutorialStep step, std::optional<TutorialOptions> options) {
  if (IsDisabled()) {
    eng::Log::Info("[Tutorial] System disabled. Skipping {}", EnumToString(step));
    return;
  }
  // The lambda owns copies of both arguments, since this call returns without waiting for the
  // entry to run.
  Q::Fire([step, options]() -> eng::Task<void> { return RunShow(step, options, false); }, false);
}

void Tutorial::FireIfNeeded(E_TutorialStep step, std::optional<TutorialOptions> options) {
  if (!IsDisabled() && !IsCompleted(step)) Fire(step, std::move(options));
}

eng::Task<void> Tutorial::ForceShow(E_TutorialStep step, std::optional<TutorialOptions> options) {
  // There is no test of the disabled switch on this path, and the final true selects the manager's
  // forced display.
  auto body = [step, options]() -> eng::Task<void> { return RunShow(step, options, true); };
  eng::Task<void> queued = Q::Run(std::move(body), false);
  co_await queued;
}

eng::Task<void> Tutorial::ShowSequence(std::vector<E_TutorialStep> steps) {
  // Whether a step is needed is tested when its turn comes, so one completed earlier in the
  // sequence is skipped. The list is a by-value parameter and so lives as long as the coroutine.
  for (E_TutorialStep step : steps) co_await ShowIfNeeded(step);
}

eng::Task<void> Tutorial::ShowSequence(std::vector<std::pair<E_TutorialStep, std::optional<TutorialOptions>>> steps) {
  for (auto& [step, options] : steps) co_await ShowIfNeeded(step, options);
}

// ---- The onboarding

void Tutorial::StartOnboarding() {
  // Start is fire-and-forget and may refuse, for instance when already active; the log line
  // follows either way.
  OnboardingSequence::Start();
  eng::Log::Info("[Tutorial] Onboarding sequence started!");
}

void Tutorial::NextOnboardingStep() { OnboardingSequence::Next(); }

// Ends through Stop: the saved index becomes -1 and nothing is added to CompletedSteps.
void Tutorial::CompleteOnboarding() {
  OnboardingSequence::Stop();
  eng::Log::Info("[Tutorial] Onboarding completed!");
}
