#pragma once
// Per-call overrides of a step's display: every field left unset keeps the step's configured
// value (TutorialStepData). OnComplete runs once when the step completes; CustomTarget is shown
// instead of the object at the step's target path.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <optional>
#include <string>

namespace eng {
class GameObject;
}

class TutorialOptions {
 public:
  std::optional<bool> Pause;
  std::optional<int> DelayFrames;
  // Carried with the call; nothing draws it.
  std::string Message;
  std::optional<eng::Vector2> PointerOffset;
  std::optional<bool> ShowPointer;
  std::optional<float> AutoHideDuration;
  std::function<void()> OnComplete;
  eng::Ref<eng::GameObject> CustomTarget;
};
