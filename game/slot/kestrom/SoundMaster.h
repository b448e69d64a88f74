#pragma once
// The package's sound service (one per engine): sound and music switches and volumes kept in the
// local preference store, one-shot effects on temporary sources (at most audioSourcesMaxCount at a
// time, the oldest stopped first) and one looping music source whose volume changes fade over 1 s
// on the package's tween engine. Everything plays through the engine's mixer.
#include "engine/assets/AudioClipAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/SoundSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestrom {

class SoundMaster : public eng::Component {
 public:
  using Clip = std::shared_ptr<const eng::AudioClipAsset>;
  // A temporary source and what runs when its clip has ended.
  struct TempSource {
    std::unique_ptr<SoundSource> source;
    std::function<void()> completeCallBack;
  };

  // The running engine's sound service, or null.
  static SoundMaster* Instance();

  Clip music, buttonClick, openWindow, closeWindow;
  int audioSourcesMaxCount = 10;
  bool saveSettings = true;
  std::string saveNameSound = "kx_soundon";
  std::string saveNameMusic = "kx_musicon";
  std::string saveNameVolume = "kx_volume";
  std::string saveNameVolumeMusic = "kx_volume_music";
  Clip currentMusic;
  // The running music fade, -1 when none.
  int musicVolumeTween = -1;
  float musicVolumeMult = 0.1f;
  bool useMusicVolumeControl = false;

  Notification<float> ChangeVolumeEvent;
  Notification<float> ChangeVolumeMusicEvent;
  Notification<bool> VolumeOnEvent;
  Notification<bool> VolumeMusicOnEvent;
  Notification<bool> ChangeSoundOnEvent;
  Notification<bool> ChangeMusicOnEvent;

  bool SoundOn() const { return soundOn_; }
  bool MusicOn() const { return musicOn_; }
  float Volume() const { return volume_; }
  float VolumeMusic() const { return volumeMusic_; }
  // The looping source named "music", made when the service starts.
  SoundSource* musicSource() const { return musicSource_.get(); }
  const std::vector<TempSource>& tempAudioSources() const { return tempAudioSources_; }

  void SetSound(bool on);
  void SetMusic(bool on);
  void SetVolume(float volume);
  void SetVolumeMusic(float volume);
  void ApplyVolume();

  // Effects after `delay` seconds, while sound is on. When nothing can play (sound off, no clip)
  // the completion still runs, so a flow waiting on it goes on.
  void PlayClip(float delay, const Clip& clip);
  void PlayClip(float delay, bool loop, const Clip& clip);
  void PlayClip(float delay, const Clip& clip, std::function<void()> completeCallBack);
  void PlayClip(float delay, const Clip& clip, eng::Vector3 position, std::function<void()> completeCallBack);
  void PlayClipAtPoint(float delay, const Clip& clip, eng::Vector3 position, float volumeMultiplier,
                       std::function<void()> completeCallBack);
  void SoundPlayClick(float delay, std::function<void()> callBack);
  void SoundPlayOpenWindow(float delay, std::function<void()> callBack);
  void SoundPlayCloseWindow(float delay, std::function<void()> callBack);

  void SetMusicAndPlay(const Clip& clip);
  void PlayCurrentMusic();
  // Fades the playing music out over 1 s, then stops it.
  void StopMusic();
  void ForceStopMusic();
  // Stopped sources are dropped without their completion.
  void StopAllClip(bool stopMusic);
  void StopClips(const Clip& clip);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Play(float delay, const Clip& clip, bool loop, eng::Vector3 position, float volumeMultiplier,
            std::function<void()> completeCallBack);
  void PlayNow(const Clip& clip, bool loop, eng::Vector3 position, float volumeMultiplier,
               std::function<void()> completeCallBack);
  float MusicTargetVolume() const;
  void FadeMusic(float from, float to, bool stopAtEnd);
  void CancelMusicFade(bool runCompletion);
  void Store(const std::string& key, int value) const;
  void Store(const std::string& key, float value) const;

  bool soundOn_ = true, musicOn_ = true;
  float volume_ = 1, volumeMusic_ = 1;
  std::unique_ptr<SoundSource> musicSource_;
  std::vector<TempSource> tempAudioSources_;
};

}  // namespace Kestrom
