/*
 * Keeps a state for each voice id beside a log of calls. Every operation updates the voice's state
 * first and then records itself, because the log entry takes its clip name from that state.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/core/Engine.h"

#include <iterator>

namespace eng {

void NullAudioBackend::Record(Op op, VoiceId voice, float volume) {
  const Engine* engine = Engine::TryGet();
  auto it = voices_.find(voice);
  calls_.push_back(
      {engine ? engine->UnscaledTime() : 0.0, op, voice, it != voices_.end() ? it->second.clip : "", volume});
  // Trims in batches: at 8192 calls only the latest 4096 stay.
  if (calls_.size() >= 2 * kKeptCalls) calls_.erase(calls_.begin(), calls_.end() - kKeptCalls);
}

void NullAudioBackend::Play(VoiceId voice, const AudioClipAsset& clip, bool loop, float volume) {
  // A voice started again reuses its entry, so its count of plays goes on rising.
  Voice& v = voices_[voice];
  v.clip = clip.key;
  v.loop = loop;
  v.volume = volume;
  v.playing = true;
  v.paused = false;
  ++v.plays;
  Record(Op::Play, voice, volume);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  voices_[voice].volume = volume;
  Record(Op::SetVolume, voice, volume);
}

void NullAudioBackend::Pause(VoiceId voice) {
  Voice& v = voices_[voice];
  v.playing = false;
  v.paused = true;
  Record(Op::Pause, voice, v.volume);
}

void NullAudioBackend::Stop(VoiceId voice) {
  Voice& v = voices_[voice];
  v.playing = false;
  v.paused = false;
  Record(Op::Stop, voice, v.volume);
  // The sweep starts at 2048 voices and stops once 1024 are left. Playing and paused voices are
  // skipped, so more than 1024 can remain.
  if (voices_.size() < 2 * kKeptVoices) return;
  // Forget the oldest stopped voices (voice ids grow with time).
  for (auto it = voices_.begin(); it != voices_.end() && voices_.size() > kKeptVoices;)
    it = !it->second.playing && !it->second.paused ? voices_.erase(it) : std::next(it);
}

int NullAudioBackend::PlayingCount(const std::string& clip) const {
  int n = 0;
  for (const auto& [id, v] : voices_)
    if (v.playing && v.clip == clip) ++n;
  return n;
}

}  // namespace eng
