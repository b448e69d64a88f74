#include "game/tutorial/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/TutorialEvents.h"

#include <string>

namespace {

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

}  // namespace

bool Tutorial::HasPlayerData() { return GameServices::UDS().userData != nullptr; }

TutorialProgress& Tutorial::Progress() {
  try {
    if (!HasPlayerData()) {
      eng::Log::Error("[Tutorial] UserData is null! Cannot access TutorialProgress. Returning temporary instance.");
      return Detached();
    }
    return GameServices::UDS().GetUD().TutorialProgress;
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Tutorial] Failed to get TutorialProgress: ") + e.what());
    return Detached();
  }
}

bool Tutorial::IsCompleted(E_TutorialStep step) {
  const TutorialProgress& progress = Progress();
  const bool completed = progress.CompletedSteps.count(step) != 0;
  eng::Log::Info("[Tutorial] IsCompleted({}): {}, Total completed: {}", EnumToString(step), completed,
                 progress.CompletedSteps.size());
  return completed;
}

void Tutorial::StartOnboarding() { OnboardingSequence::Start(); }

void Tutorial::Complete(E_TutorialStep step) { CompleteAsync(step).Forget(); }

eng::Task<void> Tutorial::CompleteAsync(E_TutorialStep step) {
  eng::Log::Info("[Tutorial] Complete() called for: {} ({})", EnumToString(step), static_cast<int>(step));
  TutorialProgress& progress = Progress();
  eng::Log::Info("[Tutorial] CompletedSteps count before: {}, contains: {}", progress.CompletedSteps.size(),
                 progress.CompletedSteps.count(step) != 0);
  const bool wasCompleted = progress.CompletedSteps.count(step) != 0;
  progress.CompletedSteps.insert(step);
  progress.CompletionTimes[step] = eng::DateTime::UtcNowFromSystem();
  progress.CurrentStep = E_TutorialStep::None;
  eng::Log::Info("[Tutorial] CompletedSteps count after: {}, contains: {}", progress.CompletedSteps.size(),
                 progress.CompletedSteps.count(step) != 0);
  eng::Log::Info("[Tutorial] CompletedSteps content: [" + JoinSteps(progress.CompletedSteps) + "]");

  if (HasPlayerData()) {
    GameServices::UDS().Save(true);
    co_await eng::NextFrame();
    eng::Log::Info("[Tutorial] Save(true) completed for step: {}", EnumToString(step));
  }
  if (!wasCompleted) TutorialEvents::TriggerCompleted(step);
}
