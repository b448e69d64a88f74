#pragma once
// The one front end for music and sound effects, over the engine's sound channels. It keeps the
// player's switches and levels (preferences "bgm", "sfx", "bgm_on", "sfx_on"), loads each clip by
// its name (an asset key) once per process, keeps one current music track and a remembered one
// for when music is switched back on, and keeps one effect name from starting twice in a frame
// (or, with waitFinish, while 80 % of it still plays).
//
// Every play request is fire-and-forget; a clip not loaded yet starts when its load completes.
// Music names are lower-cased before use; effect names are used as given. Main thread only.
#include "engine/assets/AudioClipAsset.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioMixer;
}

class SoundManager : public Singleton<SoundManager> {
 public:
  using Clip = std::shared_ptr<const eng::AudioClipAsset>;

  // Reads the four preferences once; later calls do nothing.
  void Init();

  bool IsBgmOn() const { return isBgmOn; }
  // Stores "bgm_on"; on: plays the remembered track; off: remembers the current one and stops it.
  void SetIsBgmOn(bool on);
  bool IsSfxOn() const { return isSfxOn; }
  // Stores "sfx_on"; sounding effects go on, new ones are refused while off.
  void SetIsSfxOn(bool on);

  void PlayBgm(const std::string& fileName, float fadeInTime = 0.f, bool loop = true);
  // Stops the current track with that fade and forgets it.
  void StopBgm(float fadeOutTime = 0.f);
  // Stops the clip cached under that name on the music channel at once, current or not.
  void StopBgm(const std::string& fileName);
  bool IsPlayingThisBgm(const std::string& fileName) const { return fileName == _currentPlayingBgm; }
  const std::string& GetCurrentBgm() const { return _currentPlayingBgm; }
  void SaveBgm() { _savedBgm = _currentPlayingBgm; }
  void PlaySavedBgm();

  // Levels for this run only (not stored).
  void SetBgmVolume(float vol);
  void SetSfxVolume(float vol);
  float BgmVolume() const { return _bgmVolume; }
  float SfxVolume() const { return _sfxVolume; }
  // While set, only effects whose name contains the keyword (and "sfx_tap", "sfx_offline_reward") start.
  void SetIgnoreExclusiveKeyword(const std::string& keyword) { ignoreExclusiveKeyword = keyword; }

  // Makes sure the clip is loaded: true when it is (or the name has nothing to load), false when a
  // load of it was started before without producing a clip, or the load failed.
  eng::Task<bool> PreLoadAudioClip(std::string clipName);

  void PlaySfx(const std::string& fileName, float ratio = 1.f, float fadeIn = 0.f, bool loop = false,
               bool waitFinish = false);
  // Plays the clip once on a voice of its own (one-shots of one clip overlap across frames).
  void PlaySfxOneTime(const std::string& fileName, float ratio = 1.f);
  bool IsCanPlaySfx(const std::string& fileName) const;
  void StopSfx(const std::string& fileName, float fadeOutTime = 0.f);
  void PauseFx(const std::string& fileName);
  void StopAll();
  void StopAllSfx();

  // Diagnostics.
  bool IsClipLoaded(const std::string& name) const { return audioClipsMap.count(name) != 0; }
  int DeduplicatedCount(const std::string& name) const;

 protected:
  void OnSingletonAwake() override;

 private:
  eng::Task<void> PlayBgmAsync(std::string name, float fadeInTime, bool loop);
  eng::Task<void> PlaySfxAsync(std::string fileName, float ratio, float fadeIn, bool loop, bool waitFinish);
  eng::Task<void> PlaySfxOneTimeAsync(std::string fileName, float ratio);
  eng::Task<void> WaitFinish(std::string fileName, double duration);
  eng::Task<void> HoldForOneFrame(std::string fileName);
  void RemoveOnePlaying(const std::string& fileName);
  const Clip* Find(const std::string& name) const;
  static eng::AudioMixer& Mixer();

  std::string _savedBgm;
  std::string _currentPlayingBgm;
  std::string _playingBgmWhenOff;
  std::vector<std::string> nowLoadingAudioClip;
  std::map<std::string, Clip> audioClipsMap;
  std::vector<std::string> nowPlayingAudioClip;
  float _bgmVolume = 1.f;
  float _sfxVolume = 1.f;
  std::string ignoreExclusiveKeyword;
  bool isBgmOn = true;
  bool isSfxOn = true;
  bool isInit = false;
};
