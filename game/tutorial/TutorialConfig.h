#pragma once
// The map from tutorial step to its display configuration, built once from the tutorial data
// file (TutorialDataLoader). Every member builds the map first when it is not built. Main thread
// only. The map belongs to the running engine.
#include "game/core/E_TutorialStep.h"
#include "game/tutorial/TutorialStepData.h"

#include <map>

class TutorialConfig {
 public:
  // Builds the map once; later calls do nothing.
  static void Initialize();
  // The step's configuration, or null with a warning when the file does not configure it.
  static const TutorialStepData* Get(E_TutorialStep step);
  // Whether the file configures the step.
  static bool Has(E_TutorialStep step);
  // Stores or replaces the step's configuration.
  static void Set(E_TutorialStep step, TutorialStepData data);
  // A copy of the whole map.
  static std::map<E_TutorialStep, TutorialStepData> GetAll();
  // Empties the map and marks it unbuilt; the loader's cached file stays.
  static void ClearCache();

 private:
  // The map, kept by the running engine (a new engine builds it again).
  struct State;
  static State& Config();
};
