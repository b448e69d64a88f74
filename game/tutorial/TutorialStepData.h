#pragma once
// The run-time configuration of one UI step, built from its entry of the tutorial data file.
#include "engine/core/Math.h"
#include "game/core/E_TutorialStep.h"

#include <functional>
#include <string>
#include <vector>

class TutorialStepData {
 public:
  E_TutorialStep Step = E_TutorialStep::None;
  std::string TargetPath;
  // The translated message, taken when the step map is built.
  std::string Message;
  eng::Vector2 PointerOffset{0, 32};
  bool Pause = false;
  int DelayFrames = 0;
  bool ShowPointer = true;
  // Seconds of real time; above 0 the highlight ends by itself.
  float AutoHideDuration = 0;
  // Never set from the file; when set and false, the step is not shown.
  std::function<bool()> Condition;
  std::vector<E_TutorialStep> Prerequisites;
};
