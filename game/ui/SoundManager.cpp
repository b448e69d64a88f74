/*
 * Play requests start a coroutine that loads the clip if needed, finds it in audioClipsMap and
 * hands it to the mixer. Music and effects share that cache and its loader, PreLoadAudioClip.
 * Music is tracked by name in _currentPlayingBgm, which the switch and stop methods rely on. An
 * effect's name sits in nowPlayingAudioClip while it is held, and IsCanPlaySfx refuses a name
 * found there.
 */
#include "game/ui/SoundManager.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "game/core/LocalPreferences.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

namespace {
// The unsigned char parameter matters: std::tolower is undefined for the negative values that a
// plain char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

eng::AudioMixer& SoundManager::Mixer() { return eng::Engine::Get().Service<eng::AudioMixer>(); }

void SoundManager::OnSingletonAwake() {
  try {
    Init();
  } catch (...) {
    eng::LogFailure("[SoundManager] Init failed: ");
  }
}

void SoundManager::Init() {
  if (isInit) return;
  eng::Preferences& prefs = LocalPreferences::Get();
  _bgmVolume = prefs.GetFloat("bgm", 1.f);
  _sfxVolume = prefs.GetFloat("sfx", 1.f);
  isBgmOn = prefs.GetInt("bgm_on", 1) == 1;
  isSfxOn = prefs.GetInt("sfx_on", 1) == 1;
  // Set last, so if reading a preference throws, the fields not yet read keep their defaults and a
  // later Init tries again.
  isInit = true;
}

void SoundManager::SetIsBgmOn(bool on) {
  isBgmOn = on;
  LocalPreferences::Get().SetInt("bgm_on", on ? 1 : 0);
  if (on) {
    // isBgmOn is already true here, as PlayBgmAsync checks it; an empty remembered name makes
    // PlayBgm return at once.
    PlayBgm(_playingBgmWhenOff, 0.f, true);
  } else {
    // Must come before StopBgm, which clears _currentPlayingBgm.
    _playingBgmWhenOff = _currentPlayingBgm;
    StopBgm(0.f);
  }
}

void SoundManager::SetIsSfxOn(bool on) {
  isSfxOn = on;
  LocalPreferences::Get().SetInt("sfx_on", on ? 1 : 0);
}

const SoundManager::Clip* SoundManager::Find(const std::string& name) const {
  auto it = audioClipsMap.find(name);
  return it == audioClipsMap.end() ? nullptr : &it->second;
}

eng::Task<bool> SoundManager::PreLoadAudioClip(std::string clipName) {
  if (audioClipsMap.count(clipName)) co_return true;
  // Names are not taken off this list, so a repeat request during the load, or after one that
  // produced no clip, gets false instead of loading again.
  if (Contains(nowLoadingAudioClip, clipName)) co_return false;
  nowLoadingAudioClip.push_back(clipName);
  try {
    eng::Assets& assets = eng::Engine::Get().Service<eng::Assets>();
    std::vector<eng::AssetLocation> locations;
    for (const auto& location : assets.LocationsOf(clipName))
      if (location.kind == eng::AssetKind::AudioClip) locations.push_back(location);
    for (const auto& location : locations) {
      Clip clip = co_await assets.LoadAssetAsync<eng::AudioClipAsset>(location);
      // If two audio assets share the name, the second one lands here: the first stays cached, the
      // error is logged and this call returns false.
      if (audioClipsMap.count(clipName))
        throw std::runtime_error("a clip is already loaded under the name '" + clipName + "'");
      audioClipsMap[clipName] = std::move(clip);
    }
    // Also reached when the name has no audio asset, which is why callers still check Find.
    co_return true;
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[SoundManager] ");
  }
  co_return false;
}

void SoundManager::PlayBgm(const std::string& fileName, float fadeInTime, bool loop) {
  if (fileName.empty()) return;
  PlayBgmAsync(Lower(fileName), fadeInTime, loop).Forget();
}

eng::Task<void> SoundManager::PlayBgmAsync(std::string name, float fadeInTime, bool loop) {
  try {
    if (!isBgmOn || _bgmVolume <= 0.f) {
      // Music that cannot sound now is remembered rather than loaded, so SetIsBgmOn(true) can
      // start it.
      _playingBgmWhenOff = name;
      co_return;
    }
    if (name == _currentPlayingBgm) co_return;
    const bool loaded = co_await PreLoadAudioClip(name);
    const Clip* clip = loaded ? Find(name) : nullptr;
    if (!clip) co_return;
    // Set only after the clip is found, so a failed load leaves the earlier track as the current
    // one.
    _currentPlayingBgm = name;
    // Music starts at 0.85 of its level: a level of 0.5 plays at 0.425.
    Mixer().PlayMusic(*clip, _bgmVolume * 0.85f, loop, fadeInTime);
  } catch (const std::exception&) {
    // A play request ends silently.
  }
}

void SoundManager::StopBgm(float fadeOutTime) {
  const Clip* clip = Find(_currentPlayingBgm);
  if (!clip) {
    eng::Log::Error("[SoundManager] The given key '{}' was not present in the dictionary.", _currentPlayingBgm);
    return;
  }
  Mixer().StopMusic(**clip, fadeOutTime);
  _currentPlayingBgm.clear();
}

// The name is looked up as given, while PlayBgm caches under the lower-case form, so callers pass
// lower case.
void SoundManager::StopBgm(const std::string& fileName) {
  const Clip* clip = Find(fileName);
  if (!clip) return;
  _currentPlayingBgm.clear();
  Mixer().StopMusic(**clip, 0.0);
}

void SoundManager::PlaySavedBgm() {
  if (_savedBgm.empty()) return;
  PlayBgm(_savedBgm, 0.75f, true);
  // PlayBgm has already taken a lower-cased copy, so the saved name can be cleared; a second call
  // then does nothing.
  _savedBgm.clear();
}

void SoundManager::SetBgmVolume(float vol) {
  _bgmVolume = vol;
  Mixer().SetMusicVolume(vol);
}

void SoundManager::SetSfxVolume(float vol) {
  _sfxVolume = vol;
  Mixer().SetEffectVolume(vol);
}

bool SoundManager::IsCanPlaySfx(const std::string& fileName) const {
  if (fileName.empty() || !isSfxOn || _sfxVolume <= 0.f) return false;
  if (Contains(nowPlayingAudioClip, fileName)) return false;
  // These two skip the keyword filter but not the mute and duplicate checks above. With the
  // keyword "bonus", "sfx_bonus_hit" may start and "sfx_coin" is refused.
  if (fileName == "sfx_offline_reward" || fileName == "sfx_tap") return true;
  if (ignoreExclusiveKeyword.empty()) return true;
  return fileName.find(ignoreExclusiveKeyword) != std::string::npos;
}

void SoundManager::PlaySfx(const std::string& fileName, float ratio, float fadeIn, bool loop, bool waitFinish) {
  if (!IsCanPlaySfx(fileName)) return;
  PlaySfxAsync(fileName, ratio, fadeIn, loop, waitFinish).Forget();
}

eng::Task<void> SoundManager::PlaySfxAsync(std::string fileName, float ratio, float fadeIn, bool loop,
                                           bool waitFinish) {
  try {
    const bool loaded = co_await PreLoadAudioClip(fileName);
    const Clip* clip = loaded ? Find(fileName) : nullptr;
    if (!clip) co_return;
    const eng::AudioEffectHandle handle = Mixer().PlayEffect(*clip, _sfxVolume * ratio, loop, true, fadeIn);
    if (waitFinish) {
      // A 2 s effect blocks its own name for 1.6 s, counted in scaled time.
      co_await WaitFinish(fileName, handle.duration * 0.8);
      co_return;
    }
    co_await HoldForOneFrame(fileName);
  } catch (const std::exception&) {
    // A play request ends silently.
  }
}

void SoundManager::PlaySfxOneTime(const std::string& fileName, float ratio) {
  if (!IsCanPlaySfx(fileName)) return;
  PlaySfxOneTimeAsync(fileName, ratio).Forget();
}

eng::Task<void> SoundManager::PlaySfxOneTimeAsync(std::string fileName, float ratio) {
  try {
    const bool loaded = co_await PreLoadAudioClip(fileName);
    if (!loaded) co_return;
    if (const Clip* clip = Find(fileName)) Mixer().PlayOnce(*clip, _sfxVolume * ratio);
    co_await HoldForOneFrame(fileName);
  } catch (const std::exception&) {
    // A play request ends silently.
  }
}

eng::Task<void> SoundManager::HoldForOneFrame(std::string fileName) {
  nowPlayingAudioClip.push_back(fileName);
  try {
    co_await eng::NextFrame();
  } catch (...) {
    // The name is removed on this path too; otherwise a cancelled wait would leave the effect
    // refused for good.
    RemoveOnePlaying(fileName);
    throw;
  }
  RemoveOnePlaying(fileName);
}

eng::Task<void> SoundManager::WaitFinish(std::string fileName, double duration) {
  nowPlayingAudioClip.push_back(fileName);
  // Whole milliseconds of the exact length: taken to the microsecond first, so that a product such as
  // 0.7 s x 0.8 (0.55999... in binary) is not truncated one millisecond short.
  const long long milliseconds = std::llround(duration * 1'000'000.0) / 1000;
  try {
    co_await eng::Delay(static_cast<double>(milliseconds) / 1000.0, eng::TimeKind::Scaled);
  } catch (...) {
    RemoveOnePlaying(fileName);
    throw;
  }
  RemoveOnePlaying(fileName);
}

void SoundManager::RemoveOnePlaying(const std::string& fileName) {
  // Erases one occurrence: overlapping holds of a name add an entry apiece, and the others must
  // stay until their own waits end.
  auto it = std::find(nowPlayingAudioClip.begin(), nowPlayingAudioClip.end(), fileName);
  if (it != nowPlayingAudioClip.end()) nowPlayingAudioClip.erase(it);
}

int SoundManager::DeduplicatedCount(const std::string& name) const {
  return static_cast<int>(std::count(nowPlayingAudioClip.begin(), nowPlayingAudioClip.end(), name));
}

void SoundManager::StopSfx(const std::string& fileName, float fadeOutTime) {
  if (const Clip* clip = Find(fileName)) Mixer().StopEffect(**clip, fadeOutTime);
}

void SoundManager::PauseFx(const std::string& fileName) {
  if (const Clip* clip = Find(fileName)) Mixer().PauseEffect(**clip, 0.0);
}

void SoundManager::StopAll() { Mixer().StopAll(); }

void SoundManager::StopAllSfx() { Mixer().StopAllEffects(); }
