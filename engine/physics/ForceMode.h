#pragma once

namespace eng {

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,           // newtons (torque: newton-metres), over the next physics step; depends on mass
  Acceleration,    // metres per second squared over the next step; ignores mass
  Impulse,         // an instant change of momentum at the next step; depends on mass
  VelocityChange,  // an instant change of velocity at the next step; ignores mass
};

}  // namespace eng
