#pragma once
// Where haptic clips go: the device's vibration motor, or a recorder headless.
#include "engine/audio/HapticClip.h"

namespace eng {

class IHapticsBackend {
 public:
  virtual ~IHapticsBackend() = default;
  // Plays a validated clip document at a level from 0 to 1.
  virtual void Play(const HapticClip& clip, float level) = 0;
};

}  // namespace eng
