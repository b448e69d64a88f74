/*
 * Converts the tutorial state to and from its saved JSON object, field by field under seven keys.
 * A new member has to be added to both functions, or it is either not saved or not restored.
 */
#include "game/core/TutorialProgress.h"

#include "game/core/RecordJson.h"

void to_json(nlohmann::json& j, const TutorialProgress& r) {
  // Replaces whatever j held, so the result has no keys left over from earlier content.
  j = nlohmann::json::object();
  record_json::WriteField(j, "CompletedSteps", r.CompletedSteps);
  record_json::WriteField(j, "SkippedSteps", r.SkippedSteps);
  record_json::WriteField(j, "CompletionTimes", r.CompletionTimes);
  record_json::WriteField(j, "CurrentStep", r.CurrentStep);
  record_json::WriteField(j, "IsDisabled", r.IsDisabled);
  record_json::WriteField(j, "OnboardingStepIndex", r.OnboardingStepIndex);
  record_json::WriteField(j, "IsOnboardingWaitingForUserAction", r.IsOnboardingWaitingForUserAction);
}

void from_json(const nlohmann::json& j, TutorialProgress& r) {
  // The shape check comes before the first read, while r is still untouched.
  record_json::RequireObject(j, "TutorialProgress");
  record_json::ReadField(j, "CompletedSteps", r.CompletedSteps);
  record_json::ReadField(j, "SkippedSteps", r.SkippedSteps);
  record_json::ReadField(j, "CompletionTimes", r.CompletionTimes);
  record_json::ReadField(j, "CurrentStep", r.CurrentStep);
  record_json::ReadField(j, "IsDisabled", r.IsDisabled);
  record_json::ReadField(j, "OnboardingStepIndex", r.OnboardingStepIndex);
  record_json::ReadField(j, "IsOnboardingWaitingForUserAction", r.IsOnboardingWaitingForUserAction);
}
