/*
 * Plays effects and music for the running engine and keeps their settings. An effect goes from a
 * PlayClip variant through Play, which handles the delay, to PlayNow, which creates a temporary
 * source; Update later removes finished sources and runs their completions. Music uses one source
 * made in Start, so music calls before that have nothing to play on. The one running fade is
 * tracked in musicVolumeTween, and methods that change the music cancel it before starting
 * another.
 */
#include "game/slot/kestrom/SoundMaster.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Transform.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/SimpleTween.h"
#include "game/slot/kestrom/TweenExt.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace Kestrom {
namespace {

// The running engine's sound service: one per engine, so a new engine starts with none.
struct SoundMasterSlot {
  explicit SoundMasterSlot(eng::Engine&) {}
  eng::Ref<SoundMaster> instance;
};

// The preference store, or null (logged) when the data folders are not set up.
eng::Preferences* Prefs() {
  try {
    return &LocalPreferences::Get();
  } catch (...) {
    eng::LogFailure("[SoundMaster] 설정 저장소를 열 수 없습니다: ");
    return nullptr;
  }
}

// An exception from a callback is logged and goes no further, so one failing completion doesn't
// keep the others of the same frame from running.
void RunGuarded(const std::function<void()>& action) {
  if (!action) return;
  try {
    action();
  } catch (...) {
    eng::LogFailure("[SoundMaster] 완료 콜백 실패: ");
  }
}

// NaN is caught first because std::clamp would hand it back unchanged; it becomes 0.
float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

// Compares keys, not pointers, so two asset objects with the same key count as one clip. A null
// clip matches nothing, not even another null.
bool SameClip(const SoundMaster::Clip& a, const SoundMaster::Clip& b) { return a && b && a->key == b->key; }

}  // namespace

SoundMaster* SoundMaster::Instance() {
  eng::Engine* engine = eng::Engine::TryGet();
  if (!engine) return nullptr;
  auto* slot = engine->TryService<SoundMasterSlot>();
  return slot ? slot->instance.TryGet() : nullptr;
}

void SoundMaster::Awake() {
  auto& slot = eng::Engine::Get().Service<SoundMasterSlot>();
  if (SoundMaster* other = slot.instance.TryGet(); other && other != this) {
    SetEnabled(false);  // neither starts nor plays before its object goes
    eng::Destroy(GetGameObject());
    return;
  }
  slot.instance = this;
  eng::Log::Info("[SoundMaster] sound base awake");
}

// With saveSettings off or no store to read, both switches are on and both volumes are 1. The
// music source is created but not started: music begins with PlayCurrentMusic or SetMusicAndPlay.
void SoundMaster::Start() {
  soundOn_ = musicOn_ = true;
  volume_ = volumeMusic_ = 1;
  if (saveSettings)
    if (eng::Preferences* prefs = Prefs()) {
      soundOn_ = prefs->GetInt(saveNameSound, 1) > 0;
      musicOn_ = prefs->GetInt(saveNameMusic, 1) > 0;
      volume_ = Clamp01(prefs->GetFloat(saveNameVolume, 1));
      volumeMusic_ = useMusicVolumeControl ? Clamp01(prefs->GetFloat(saveNameVolumeMusic, 1)) : volume_;
    }
  musicSource_ = std::make_unique<SoundSource>("music", eng::AudioBus::Music);
  musicSource_->loop = true;
  currentMusic = music;
  ApplyVolume();
}

void SoundMaster::Update() {
  // Sources whose clips have ended go first, then their completions run (which may play more).
  std::vector<std::function<void()>> ended;
  for (auto it = tempAudioSources_.begin(); it != tempAudioSources_.end();) {
    if (it->source->IsPlaying()) {
      ++it;
      continue;
    }
    // The completion is moved out before its entry is erased. Running it inside this loop would
    // let a new clip change the vector and invalidate the iterator.
    ended.push_back(std::move(it->completeCallBack));
    it = tempAudioSources_.erase(it);
  }
  for (const auto& action : ended) RunGuarded(action);
}

// The fade is dropped without its completion, since the source goes away next. The engine's slot
// is cleared only if it holds this object, so destroying a duplicate leaves the first instance
// registered.
void SoundMaster::OnDestroy() {
  CancelMusicFade(false);
  tempAudioSources_.clear();
  musicSource_.reset();
  if (eng::Engine* engine = eng::Engine::TryGet())
    if (auto* slot = engine->TryService<SoundMasterSlot>(); slot && slot->instance.TryGet() == this)
      slot->instance = nullptr;
}

void SoundMaster::Store(const std::string& key, int value) const {
  if (!saveSettings) return;
  if (eng::Preferences* prefs = Prefs()) prefs->SetInt(key, value);
}

void SoundMaster::Store(const std::string& key, float value) const {
  if (!saveSettings) return;
  if (eng::Preferences* prefs = Prefs()) prefs->SetFloat(key, value);
}

// ---- Switches and volumes ------------------------------------------------------------

void SoundMaster::SetSound(bool on) {
  if (on == soundOn_) return;
  soundOn_ = on;
  Store(saveNameSound, on ? 1 : 0);
  ChangeSoundOnEvent.Invoke(on);
  if (!on) StopAllClip(false);
}

void SoundMaster::SetMusic(bool on) {
  if (on == musicOn_) return;
  musicOn_ = on;
  Store(saveNameMusic, on ? 1 : 0);
  ChangeMusicOnEvent.Invoke(on);
  // Reads musicOn_, which therefore has to be set by now: on starts or keeps the current clip, off
  // fades it out.
  PlayCurrentMusic();
}

void SoundMaster::SetVolume(float volume) {
  const float v = Clamp01(volume);
  const float old = volume_;
  volume_ = v;
  if (v != old) {
    ChangeVolumeEvent.Invoke(v);
    // Sent only when the volume crosses zero: 0.5 to 0 sends false and 0 to 0.2 sends true, while
    // 0.5 to 0.2 sends just the change event.
    if ((old > 0) != (v > 0)) VolumeOnEvent.Invoke(v > 0);
  }
  Store(saveNameVolume, v);
  // Without a separate music control both volumes stay equal, but ChangeVolumeMusicEvent is not
  // sent for this.
  if (!useMusicVolumeControl) volumeMusic_ = v;
  ApplyVolume();
}

void SoundMaster::SetVolumeMusic(float volume) {
  const float v = Clamp01(volume);
  const float old = volumeMusic_;
  volumeMusic_ = v;
  if (v != old) {
    ChangeVolumeMusicEvent.Invoke(v);
    if ((old > 0) != (v > 0)) VolumeMusicOnEvent.Invoke(v > 0);
  }
  Store(saveNameVolumeMusic, v);
  ApplyVolume();
}

float SoundMaster::MusicTargetVolume() const {
  // With the default multiplier of 0.1, a volume of 0.5 gives a music level of 0.05.
  return (useMusicVolumeControl ? volumeMusic_ : volume_) * musicVolumeMult;
}

void SoundMaster::ApplyVolume() {
  // Each effect keeps its own multiplier: volume 0.5 with multiplier 0.4 plays at 0.2.
  for (auto& t : tempAudioSources_) t.source->SetVolume(volume_ * t.source->volumeMult);
  if (!musicSource_ || !musicOn_ || !musicSource_->IsPlaying()) return;
  // A fade under way ends here (a fade-out still stops the music), the level is set at once.
  CancelMusicFade(true);
  // Checked again because ending a fade-out in the line above stops the source.
  if (musicSource_->IsPlaying()) musicSource_->SetVolume(MusicTargetVolume());
}

// ---- Effects --------------------------------------------------------------------------------

void SoundMaster::PlayClip(float delay, const Clip& clip) { PlayClip(delay, false, clip); }

void SoundMaster::PlayClip(float delay, bool loop, const Clip& clip) {
  Play(delay, clip, loop, GetTransform().Position(), 1, nullptr);
}

void SoundMaster::PlayClip(float delay, const Clip& clip, std::function<void()> completeCallBack) {
  Play(delay, clip, false, GetTransform().Position(), 1, std::move(completeCallBack));
}

void SoundMaster::PlayClip(float delay, const Clip& clip, eng::Vector3 position,
                           std::function<void()> completeCallBack) {
  Play(delay, clip, false, position, 1, std::move(completeCallBack));
}

void SoundMaster::PlayClipAtPoint(float delay, const Clip& clip, eng::Vector3 position, float volumeMultiplier,
                                  std::function<void()> completeCallBack) {
  Play(delay, clip, false, position, volumeMultiplier, std::move(completeCallBack));
}

void SoundMaster::SoundPlayClick(float delay, std::function<void()> callBack) {
  PlayClip(delay, buttonClick, std::move(callBack));
}

void SoundMaster::SoundPlayOpenWindow(float delay, std::function<void()> callBack) {
  PlayClip(delay, openWindow, std::move(callBack));
}

void SoundMaster::SoundPlayCloseWindow(float delay, std::function<void()> callBack) {
  PlayClip(delay, closeWindow, std::move(callBack));
}

void SoundMaster::Play(float delay, const Clip& clip, bool loop, eng::Vector3 position, float volumeMultiplier,
                       std::function<void()> completeCallBack) {
  // Written as a negation so that NaN, like zero and negative delays, plays at once.
  if (!(delay > 0)) {
    PlayNow(clip, loop, position, volumeMultiplier, std::move(completeCallBack));
    return;
  }
  // The service may be gone when the delay ends; then neither the clip nor its completion runs.
  // The sound switch is read in PlayNow, so what counts is its state after the delay, not at the
  // call.
  const eng::Ref<SoundMaster> self(this);
  TweenExt::DelayAction(&GetGameObject(), delay,
                        [self, clip, loop, position, volumeMultiplier, done = std::move(completeCallBack)]() mutable {
                          if (SoundMaster* s = self.TryGet())
                            s->PlayNow(clip, loop, position, volumeMultiplier, std::move(done));
                        });
}

void SoundMaster::PlayNow(const Clip& clip, bool loop, eng::Vector3 position, float volumeMultiplier,
                          std::function<void()> completeCallBack) {
  if (!clip) eng::Log::Warning("[SoundMaster] 재생할 클립이 없습니다");
  if (!clip || !soundOn_) {
    // Runs within the call itself here, not in a later Update, so with no delay the caller's
    // completion can run before PlayClip returns.
    RunGuarded(completeCallBack);
    return;
  }
  // A limit of 0 or less means no limit. At the default of 10, an eleventh effect removes the
  // first entry, and that entry's completion never runs.
  if (audioSourcesMaxCount > 0)
    while (static_cast<int>(tempAudioSources_.size()) >= audioSourcesMaxCount)
      tempAudioSources_.erase(tempAudioSources_.begin());  // the oldest stops with its source
  auto source = std::make_unique<SoundSource>(clip->key, eng::AudioBus::Effects);
  // Clip, loop and volume are set before Play, which passes them to the mixer as the voice starts.
  source->clip = clip;
  source->loop = loop;
  source->position = position;
  // NaN counts as 1 and negative values as 0. Values above 1 are kept, but SetVolume limits the
  // product: 0.8 * 2 = 1.6 plays at 1.
  source->volumeMult = std::isnan(volumeMultiplier) ? 1.f : std::max(0.f, volumeMultiplier);
  source->SetVolume(volume_ * source->volumeMult);
  source->Play();
  tempAudioSources_.push_back({std::move(source), std::move(completeCallBack)});
}

void SoundMaster::StopAllClip(bool stopMusic) {
  tempAudioSources_.clear();
  if (stopMusic) ForceStopMusic();
}

void SoundMaster::StopClips(const Clip& clip) {
  if (!clip) return;
  std::erase_if(tempAudioSources_, [&](const TempSource& t) { return SameClip(t.source->clip, clip); });
}

// ---- Music ---------------------------------------------------------------------------------

void SoundMaster::CancelMusicFade(bool runCompletion) {
  const int id = musicVolumeTween;
  if (id == -1) return;
  // Cleared before the cancel, so the completion and whatever it calls find no fade running.
  musicVolumeTween = -1;
  SimpleTween::Cancel(id, runCompletion);
}

// Callers cancel the old fade first, because this only overwrites musicVolumeTween. With stopAtEnd
// the completion also stops the source, which is how a fade-out ends.
void SoundMaster::FadeMusic(float from, float to, bool stopAtEnd) {
  const eng::Ref<SoundMaster> self(this);
  int id = 0;
  auto h = SimpleTween::Value(&GetGameObject(), from, to, 1.f).SetOnUpdate([self](float v) {
    if (SoundMaster* s = self.TryGet(); s && s->musicSource_) s->musicSource_->SetVolume(v);
  });
  // Must be set before the completion is built, which captures it by value.
  id = h.ID();
  h.AddCompleteCallBack([self, id, stopAtEnd] {
    SoundMaster* s = self.TryGet();
    if (!s) return;
    // Only the fade still on record clears the field, so a late completion can't wipe the id of a
    // newer one.
    if (s->musicVolumeTween == id) s->musicVolumeTween = -1;
    if (stopAtEnd && s->musicSource_) s->musicSource_->Stop();
  });
  musicVolumeTween = id;
}

void SoundMaster::PlayCurrentMusic() {
  if (!musicSource_ || !currentMusic) return;
  // Running the completion makes a fade-out stop the source now. Music switched back on halfway
  // through a fade-out therefore starts again from silence at the end of this method.
  CancelMusicFade(true);
  if (!musicOn_) {
    StopMusic();
    return;
  }
  SoundSource& src = *musicSource_;
  const float target = MusicTargetVolume();
  // The right clip is already playing, so it goes on without a restart and only its level moves to
  // the target.
  if (src.IsPlaying() && SameClip(src.clip, currentMusic)) {
    if (src.Volume() != target) FadeMusic(src.Volume(), target, false);
    return;
  }
  if (src.IsPlaying()) {
    // Another clip: the new one starts at the level the old one had.
    const float level = src.Volume();
    src.Stop();
    src.clip = currentMusic;
    src.SetVolume(level);
    src.Play();
    if (level != target) FadeMusic(level, target, false);
    return;
  }
  // Nothing is playing, so the clip starts silent and rises to the target.
  src.clip = currentMusic;
  src.SetVolume(0);
  src.Play();
  FadeMusic(0, target, false);
}

void SoundMaster::SetMusicAndPlay(const Clip& clip) {
  currentMusic = clip;
  PlayCurrentMusic();
}

void SoundMaster::StopMusic() {
  if (!musicSource_ || !musicSource_->IsPlaying()) return;
  CancelMusicFade(true);
  // If a fade-out was already running, the cancel has just stopped the source. A second StopMusic
  // during the fade thus ends the music at once.
  if (!musicSource_->IsPlaying()) return;
  FadeMusic(musicSource_->Volume(), 0, true);
}

void SoundMaster::ForceStopMusic() {
  CancelMusicFade(false);
  if (musicSource_) musicSource_->Stop();
}

}  // namespace Kestrom
