#pragma once
// The map from tutorial step to its display configuration, built once from the tutorial data
// file (TutorialDataLoader). Every member builds the map first when it is not built. Main thread
// only.
#include "game/tutorial/E_TutorialStep.h"
#include "game/tutorial/TutorialStepData.h"

#include <map>

class TutorialConfig {
 public:
  // Builds the map once; later calls do nothing.
  static void Initialize();
  // The step's configuration, or null with a warning when the file does not configure it.
  static const TutorialStepData* Get(E_TutorialStep step);
  // Stores or replaces the step's configuration.
  static void Set(E_TutorialStep step, TutorialStepData data);
  // Empties the map and marks it unbuilt; the loader's cached file stays.
  static void ClearCache();

 private:
  static inline std::map<E_TutorialStep, TutorialStepData> steps_;
  static inline bool isInitialized_ = false;
};
