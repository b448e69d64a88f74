/*
 * Plays one clip as one mixer voice, whose id is kept in voice_, with 0 for none. Play ends the
 * previous voice and starts another with the current clip, volume and loop flag, so these are set
 * first; SetVolume also reaches a running voice. Destroying the source stops its voice.
 */
#include "game/slot/kestrom/SoundSource.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace Kestrom {
namespace {

// The running engine's mixer; `create` makes it when the engine has none yet.
eng::AudioMixer* Mixer(bool create = false) {
  eng::Engine* engine = eng::Engine::TryGet();
  if (!engine) return nullptr;
  return create ? &engine->Service<eng::AudioMixer>() : engine->TryService<eng::AudioMixer>();
}

}  // namespace

SoundSource::~SoundSource() { Stop(); }

void SoundSource::Play() {
  Stop();
  eng::AudioMixer* mixer = Mixer(true);
  if (!clip || !mixer) return;
  voice_ = mixer->PlayVoice(bus_, clip, volume_, loop);
}

void SoundSource::Stop() {
  if (voice_ == 0) return;
  // Looks the mixer up without creating one; the id is cleared either way.
  if (eng::AudioMixer* mixer = Mixer()) mixer->StopVoice(voice_, 0);
  voice_ = 0;
}

bool SoundSource::IsPlaying() const {
  eng::AudioMixer* mixer = Mixer();
  return voice_ != 0 && mixer && mixer->IsVoicePlaying(voice_);
}

void SoundSource::SetVolume(float volume) {
  // NaN becomes 0. Without a voice the level is just kept for the next Play.
  volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
  if (voice_ == 0) return;
  if (eng::AudioMixer* mixer = Mixer()) mixer->SetVoiceVolume(voice_, volume_);
}

}  // namespace Kestrom
