#pragma once
// The stage's backgrounds as the stage start prepares them (the background manager implements it).
#include "engine/core/Task.h"

class IStageBackgrounds {
 public:
  virtual ~IStageBackgrounds() = default;
  virtual eng::Task<void> InitializeBackgrounds() = 0;
};
