#include "game/tutorial/TutorialDataJson.h"

#include "game/core/RecordJson.h"

void from_json(const nlohmann::json& j, TutorialDataJson& r) {
  record_json::RequireObject(j, "tutorial data file");
  record_json::ReadField(j, "version", r.version);
  record_json::ReadField(j, "tutorialSteps", r.tutorialSteps);
  record_json::ReadField(j, "onboardingSequence", r.onboardingSequence);
}
