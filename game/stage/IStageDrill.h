#pragma once
// The stage's drill as the stage manager drives it (the drill implements it).
#include "game/stage/E_UnitState.h"

#include <functional>

namespace GameData {
class UnitData;
}

class IStageDrill {
 public:
  virtual ~IStageDrill() = default;
  // Jumps `count` times; calls onComplete once when every jump (and any fall to the goal) is done
  // and the drill rests.
  virtual void Jump(int count, std::function<void()> onComplete) = 0;
  virtual void Init(const GameData::UnitData& unit) = 0;
  virtual E_UnitState GetDrillState() const = 0;
  virtual void PlayVictoryCelebration() = 0;
  // Quick-break mode is running (a breaking block then leaves the camera to the drill).
  virtual bool IsQuickBreaking() const { return false; }
};
