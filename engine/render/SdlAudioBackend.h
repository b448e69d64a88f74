#pragma once
// The engine's sound output over SDL2_mixer: each voice plays on a mixer channel of its own. A
// clip's sound is its file (the clip's path, else Audio/<key>.ogg, .wav, .mp3 or .flac in the
// content folder, then in the build's content folder beside the program, where the build writes
// the sounds it generates); a clip without a readable file is silent, and the mixer still keeps
// its length.
#include "engine/audio/IAudioBackend.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace eng {

class AudioDeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SdlAudioBackend final : public IAudioBackend {
 public:
  // Opens the sound device. Throws AudioDeviceError with SDL's reason when there is none.
  explicit SdlAudioBackend(std::function<std::filesystem::path()> contentFolder);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Play(VoiceId voice, const AudioClipAsset& clip, bool loop, float volume) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Pause(VoiceId voice) override;
  void Stop(VoiceId voice) override;

  // Whether the voice's sound is coming out now (false for silent clips and paused voices).
  bool IsSounding(VoiceId voice) const;
  // The voice's channel volume, 0..128 (-1 for a voice without sound).
  int ChannelVolume(VoiceId voice) const;
  // The file the clip sounds from (the first of the files above that exists), or none: silent.
  std::optional<std::filesystem::path> SoundFileOf(const AudioClipAsset& clip) const;
  // The build's content folder beside the running program (<program>/../content); empty when the
  // program's path is unknown.
  static std::filesystem::path BuiltContentFolder();

 private:
  Mix_Chunk* SoundOf(const AudioClipAsset& clip);
  int FreeChannel();

  std::function<std::filesystem::path()> contentFolder_;
  std::map<std::string, Mix_Chunk*> sounds_;  // by clip key; null: silent
  std::map<VoiceId, int> channels_;           // voices that sound
};

}  // namespace eng
