#pragma once
// Holds the progression rules the stage reads (one per engine; see IStageRules). Until the HUD
// registers its rules, Current() answers as a player without bonuses or boosters.
#include "game/stage/IStageRules.h"

#include <memory>

namespace eng {
class Engine;
}

class StageRules {
 public:
  explicit StageRules(eng::Engine& engine);

  // The running engine's rules.
  static IStageRules& Current();
  // Replaces the rules (none: back to the neutral answers).
  static void Use(std::shared_ptr<IStageRules> rules);

 private:
  std::shared_ptr<IStageRules> rules_;
};
