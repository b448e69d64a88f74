/*
 * Brings an old save up to the state that the onboarding script would have left. Early exits sort
 * out the records that need no repair; for the rest the script is loaded, converted and walked for
 * the actions that mark a step. Onboarding_Complete is tested first and completed last, so a run
 * that fails halfway can be taken up by a later call, which passes over the steps already done.
 */
#include "game/tutorial/LegacyOnboardingRepair.h"

#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialDataLoader.h"

#include <exception>
#include <memory>

void LegacyOnboardingRepair::CheckAndCompleteIncompleteOnboarding() {
  try {
    if (Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete)) return;
    const TutorialProgress& progress = GameServices::UDS().GetUD().TutorialProgress;
    if (progress.CompletedSteps.empty()) return;
    // Index 0 is already a position in the script, so only a negative index counts as "not
    // started".
    if (progress.OnboardingStepIndex >= 0) {
      eng::Log::Info("[UserDataSystem] 온보딩 진행 중 (단계 {}). 자동 완료하지 않습니다.",
                     progress.OnboardingStepIndex);
      return;
    }
    eng::Log::Info("[UserDataSystem] 레거시 온보딩 데이터 감지: {}개의 튜토리얼이 완료되어 있습니다.",
                   progress.CompletedSteps.size());
    eng::Log::Info("[UserDataSystem] 이전 버전에서 중단된 온보딩을 자동 완료 처리합니다.");
    std::shared_ptr<const TutorialDataJson> data = TutorialDataLoader::LoadFromJson();
    for (const OnboardingAction& action : TutorialDataLoader::ConvertToOnboardingActions(data.get())) {
      const bool marksStep = action.actionType == E_OnboardingActionType::SetFlag ||
                             action.actionType == E_OnboardingActionType::EndTutorial;
      // An EndTutorial without a step of its own is passed over here; the onboarding's own
      // milestone follows after the loop.
      if (!marksStep || action.tutorialStep == E_TutorialStep::None || Tutorial::IsCompleted(action.tutorialStep))
        continue;
      Tutorial::Complete(action.tutorialStep);
      eng::Log::Info("[UserDataSystem] Auto-completed tutorial step: {}", EnumToString(action.tutorialStep));
    }
    Tutorial::Complete(E_TutorialStep::Onboarding_Complete);
    eng::Log::Info("[UserDataSystem] 레거시 온보딩 자동 완료 처리 완료.");
  } catch (...) {
    eng::LogFailure("[UserDataSystem] CheckAndCompleteIncompleteOnboarding error: ");
  }
}
