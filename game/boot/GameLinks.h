#pragma once
// Connects the lower layers' outlets to the layers above them in the running engine: the
// balancing formulas' player values (star bonuses, boosters, onboarding), the features' rules
// that the player data uses (boosters, star track), the features told of every load of the
// record (the free-booster system, then the legacy onboarding repair) and the item sprites of
// the shared item display. Run by the game root when it wakes up; a second run replaces the
// connections with equal ones.
class GameLinks {
 public:
  static void Connect();
};
