#pragma once
// One sound source of the package: a clip on a voice of its own in the engine's mixer, which this
// source alone starts, stops and turns up or down. Stopped when it is destroyed.
#include "engine/assets/AudioClipAsset.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace Kestrom {

class SoundSource {
 public:
  SoundSource(std::string sourceName, eng::AudioBus bus) : name(std::move(sourceName)), bus_(bus) {}
  ~SoundSource();
  SoundSource(const SoundSource&) = delete;
  SoundSource& operator=(const SoundSource&) = delete;

  // Starts the clip from its beginning at `volume` (what this source played before stops). Nothing
  // without a clip.
  void Play();
  void Stop();
  bool IsPlaying() const;
  float Volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);

  std::string name;
  std::shared_ptr<const eng::AudioClipAsset> clip;
  bool loop = false;
  eng::Vector3 position{0.f};
  // The source's share of the service volume (a one-shot's multiplier).
  float volumeMult = 1;

 private:
  eng::AudioBus bus_;
  eng::VoiceId voice_ = 0;
  float volume_ = 1;
};

}  // namespace Kestrom
