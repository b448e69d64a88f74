#pragma once
// The headless sound output: plays nothing and keeps what it was told, so that tests can read
// what is playing, at which volume, and the calls with the engine time they came at. A long run
// keeps the latest kKeptCalls calls at least and forgets stopped voices beyond kKeptVoices, so
// that what it keeps does not grow with the run.
#include "engine/audio/IAudioBackend.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace eng {

class NullAudioBackend final : public IAudioBackend {
 public:
  enum class Op { Play, SetVolume, Pause, Stop };
  struct Call {
    double time;  // the engine's unscaled time (0 without an engine)
    Op op;
    VoiceId voice;
    std::string clip;
    float volume;
  };
  struct Voice {
    std::string clip;
    bool loop = false;
    float volume = 0;
    bool playing = false;  // started and neither paused nor stopped
    bool paused = false;
    int plays = 0;  // how many times the voice was started
  };

  void Play(VoiceId voice, const AudioClipAsset& clip, bool loop, float volume) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Pause(VoiceId voice) override;
  void Stop(VoiceId voice) override;

  const std::map<VoiceId, Voice>& Voices() const { return voices_; }
  const std::vector<Call>& Calls() const { return calls_; }
  // Voices now playing the clip.
  int PlayingCount(const std::string& clip) const;
  void ClearCalls() { calls_.clear(); }

  static constexpr size_t kKeptCalls = 4096;
  static constexpr size_t kKeptVoices = 1024;

 private:
  void Record(Op op, VoiceId voice, float volume);
  std::map<VoiceId, Voice> voices_;
  std::vector<Call> calls_;
};

}  // namespace eng
