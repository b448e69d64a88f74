#pragma once
// Tutorial milestones and the onboarding position (UserData::TutorialProgress).
#include "engine/time/DateTime.h"
#include "game/core/E_TutorialStep.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <set>

class TutorialProgress {
 public:
  std::set<E_TutorialStep> CompletedSteps;
  std::set<E_TutorialStep> SkippedSteps;
  std::map<E_TutorialStep, eng::DateTime> CompletionTimes;
  E_TutorialStep CurrentStep = E_TutorialStep::None;
  bool IsDisabled = false;
  // -1: the onboarding has not started or has ended.
  int OnboardingStepIndex = -1;
  bool IsOnboardingWaitingForUserAction = false;
};

void to_json(nlohmann::json& j, const TutorialProgress& r);
void from_json(const nlohmann::json& j, TutorialProgress& r);
