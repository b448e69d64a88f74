#pragma once
// What the sound-channel library needs of a sound output: voices that play a clip, change their
// volume, pause and stop. The mixer keeps all timing and fades itself and tells the backend the
// final volume of each voice (its own level, its fade and the main volume of its bus).
#include "engine/assets/AudioClipAsset.h"

#include <cstdint>

namespace eng {

using VoiceId = std::uint64_t;

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // Starts the voice on the clip from its beginning (also when the voice is playing or paused).
  virtual void Play(VoiceId voice, const AudioClipAsset& clip, bool loop, float volume) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void Pause(VoiceId voice) = 0;
  // Ends the voice's sound; a later Play may start the same voice again.
  virtual void Stop(VoiceId voice) = 0;
};

}  // namespace eng
