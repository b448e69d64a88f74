#pragma once
// Surface properties of a collider.

namespace eng {

// How the values of two touching colliders combine. When the two colliders ask for different
// rules, the later one in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
  // Friction. The solver has a single friction coefficient: dynamicFriction. staticFriction is
  // kept with the material and not simulated.
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  // 0 = no bounce, 1 = full bounce. Contacts slower than 2 m/s never bounce.
  float bounciness = 0.f;
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;

  // The combined value of a and b under the rules ra and rb.
  static float Combine(float a, PhysicsMaterialCombine ra, float b, PhysicsMaterialCombine rb);
};

}  // namespace eng
