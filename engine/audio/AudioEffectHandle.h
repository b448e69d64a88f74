#pragma once
// What playing an effect gives back: its voice and the length of its clip.
#include "engine/audio/IAudioBackend.h"

#include <string>

namespace eng {

struct AudioEffectHandle {
  VoiceId voice = 0;
  std::string clip;
  double duration = 0;  // the clip's length in seconds
};

}  // namespace eng
