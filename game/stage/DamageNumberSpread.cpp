#include "game/stage/DamageNumberSpread.h"

eng::Vector3 DamageNumberSpread::Place(const eng::Vector3& spot, double now) {
  streak = now - lastTime <= WINDOW ? streak + 1 : 0;
  lastTime = now;
  if (streak == 0) return spot;
  // 1 → right, 2 → left, 3 → two steps right, 4 → two steps left, then back to the first pair.
  const int k = (streak - 1) % (2 * MAX_STEPS);
  const float side = k % 2 == 0 ? 1.f : -1.f;
  const float steps = static_cast<float>(k / 2 + 1);
  return {spot.x + side * steps * STEP_X, spot.y + steps * STEP_Y, spot.z};
}
