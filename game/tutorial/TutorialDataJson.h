#pragma once
// The tutorial data file: the display configuration of the UI steps and the onboarding script.
// Read from JSON (members by exact name; unknown members ignored; a missing member keeps its
// default). A top level that is no object, or a member of the wrong type at the top level, is an
// error naming it; the entries of the two lists are read one by one, and an entry that cannot be
// read stays in its list with its readError set, so that one bad entry loses only itself.
#include "game/tutorial/OnboardingActionJson.h"
#include "game/tutorial/TutorialStepDataJson.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

class TutorialDataJson {
 public:
  int version = 1;
  std::vector<TutorialStepDataJson> tutorialSteps;
  std::vector<OnboardingActionJson> onboardingSequence;
};

void from_json(const nlohmann::json& j, TutorialDataJson& r);
