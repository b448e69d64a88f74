#pragma once
// The ground column as the stage manager uses it (the ground manager implements it).
#include "engine/core/Task.h"
#include "game/core/LargeNumber.h"

#include <optional>

class IStageGround {
 public:
  virtual ~IStageGround() = default;
  // Builds the stage's ground blocks from the save record.
  virtual eng::Task<void> Init() = 0;
  // The world y of the top of the ground.
  virtual float GetTopGroundY() const = 0;
  // Where the drill stands when the stage opens.
  virtual float GetDrillStartY() const { return GetTopGroundY() + 5.f; }
  // The remaining HP of the highest active block; none without one.
  virtual std::optional<LargeNumber> GetTopGroundLeftHp() const = 0;
  virtual void ShowConfetti() = 0;
  virtual eng::Task<void> ShowDancingCharacter() = 0;
};
