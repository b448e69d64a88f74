/*
 * Keeps a table of voices and works out each one's volume, position and end from the engine's
 * unscaled clock, telling the backend only what to play, pause, stop or set. Calls that act on or
 * ask about voices run Settle first, so that fades and clips that ran out since the last call are
 * dealt with before the state is used. An end-of-frame hook does the same and then sends changed
 * volumes. Ended voices are first marked inactive and erased later by RemoveFinished. Effects are
 * reached through one channel per clip key, music through currentMusic_, the rest by voice id.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace eng {

namespace {

const AudioClipAsset& CheckClip(const std::shared_ptr<const AudioClipAsset>& clip, const char* what) {
  if (!clip) throw std::invalid_argument(fmt::format("AudioMixer: {} without a clip", what));
  return *clip;
}

float Level(float volume, const char* what) {
  if (std::isnan(volume)) throw std::invalid_argument(fmt::format("AudioMixer: {}: the volume is not a number", what));
  return std::clamp(volume, 0.f, 1.f);
}

double Fade(double seconds, const char* what) {
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument(fmt::format("AudioMixer: {}: fade of {} s; it must be a number >= 0", what, seconds));
  return seconds;
}

// Infinity loses every std::min against a real time, so an end that is not due never triggers in
// Settle.
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

AudioMixer::AudioMixer(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
  // The hook captures this, so the destructor has to remove it.
  hook_ = engine_.AddHook(FrameHook::EndOfFrame, [this] { Update(); });
}

AudioMixer::~AudioMixer() { engine_.RemoveHook(hook_); }

void AudioMixer::SetBackend(std::unique_ptr<IAudioBackend> backend) {
  if (!backend) throw std::invalid_argument("AudioMixer: no backend given");
  // A paused voice is still active and so blocks the change too.
  for (const auto& [id, v] : voices_)
    if (v.active) throw std::logic_error("AudioMixer: the backend cannot change while sounds are playing");
  backend_ = std::move(backend);
}

NullAudioBackend* AudioMixer::NullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

double AudioMixer::Now() const { return engine_.UnscaledTime(); }

// ---- Voice arithmetic ---------------------------------------------------------------

float AudioMixer::Gain(const Voice& v, double now) const {
  // Without a fade length the target holds at once, which also avoids dividing by zero. Otherwise
  // the gain is linear: from 1 to 0 over 2 s, it is 0.75 after 0.5 s.
  if (v.fadeLength <= 0) return v.fadeTo;
  const double t = std::clamp((now - v.fadeStart) / v.fadeLength, 0.0, 1.0);
  return static_cast<float>(v.fadeFrom + (v.fadeTo - v.fadeFrom) * t);
}

float AudioMixer::Effective(const Voice& v, double now) const {
  return v.level * Gain(v, now) * busVolume_[v.bus == AudioBus::Music ? 0 : 1];
}

// A loop wraps and a single play stops at its end: 23 s after the start, a 10 s clip is at 3 when
// looping and at 10 when not. A paused voice keeps its stored position.
double AudioMixer::Position(const Voice& v, double now) const {
  if (v.paused) return v.pausedAt;
  const double length = v.clip->length;
  if (length <= 0) return 0;
  const double p = std::max(0.0, now - v.startedAt);
  return v.loop ? std::fmod(p, length) : std::min(p, length);
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

AudioMixer::Voice* AudioMixer::Channel(const std::string& clip) {
  auto it = channels_.find(clip);
  return it == channels_.end() ? nullptr : Find(it->second);
}

AudioMixer::Voice& AudioMixer::NewVoice(AudioBus bus, std::shared_ptr<const AudioClipAsset> clip) {
  const VoiceId id = nextId_++;
  Voice& v = voices_[id];
  v.id = id;
  v.bus = bus;
  v.clip = std::move(clip);
  return v;
}

// Resets all playback state, so a reused voice that was paused or fading out starts again from the
// beginning with no pending stop or pause.
void AudioMixer::Start(Voice& v, float level, bool loop, double fadeIn) {
  const double now = Now();
  v.level = level;
  v.loop = loop;
  v.active = true;
  v.paused = false;
  v.startedAt = now;
  v.after = After::None;
  v.fadeStart = now;
  v.fadeLength = fadeIn;
  v.fadeFrom = fadeIn > 0 ? 0.f : 1.f;
  v.fadeTo = 1;
  // Remembers the volume the backend is given, so that PushVolumes sends only later changes.
  v.sent = Effective(v, now);
  backend_->Play(v.id, *v.clip, loop, v.sent);
}

// Leaves the voice in the table because callers may be looping over voices_; RemoveFinished erases
// it afterwards.
void AudioMixer::End(Voice& v) {
  v.active = false;
  v.paused = false;
  v.after = After::None;
  if (currentMusic_ == v.id) currentMusic_ = 0;
  backend_->Stop(v.id);
}

void AudioMixer::FadeOut(Voice& v, double seconds, After after) {
  const double now = Now();
  if (seconds <= 0) {
    if (after == After::Stop) {
      End(v);
    } else {
      // Read before paused is set, since Position returns pausedAt for a paused voice.
      v.pausedAt = Position(v, now);
      v.paused = true;
      v.after = After::None;
      backend_->Pause(v.id);
    }
    return;
  }
  // Gain needs the old fade fields, so this comes before they are overwritten. A voice halfway
  // through its fade-in starts fading out from 0.5 instead of jumping to full volume.
  v.fadeFrom = Gain(v, now);
  v.fadeTo = 0;
  v.fadeStart = now;
  v.fadeLength = seconds;
  v.after = after;
}

void AudioMixer::Settle() {
  const double now = Now();
  for (auto& [id, v] : voices_) {
    if (!v.active) continue;
    // Only a fade with a pending stop or pause has an end that matters here; a finished fade-in
    // needs no action.
    const double fadeEnd = v.after != After::None ? v.fadeStart + v.fadeLength : kNever;
    const double clipEnd = !v.loop && !v.paused ? v.startedAt + v.clip->length : kNever;
    if (now < std::min(fadeEnd, clipEnd)) continue;
    // Whichever end comes first wins, and a tie goes to the clip. If a 3 s clip starts at 10 and a
    // 2 s pause fade starts at 12, the clip ends at 13, before the fade would at 14, so the voice
    // ends and is never paused.
    if (clipEnd <= fadeEnd || v.after == After::Stop) {
      End(v);
    } else {  // a pause whose fade has run out
      // Taken at the fade's end, not at now, so the stored position does not depend on how late
      // Settle runs.
      v.pausedAt = Position(v, fadeEnd);
      v.paused = true;
      v.after = After::None;
      backend_->Pause(v.id);
    }
  }
  RemoveFinished();
}

void AudioMixer::RemoveFinished() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    const Voice& v = it->second;
    // A kept effect stays in the table after it ends, so the next PlayEffect of its clip finds the
    // same voice and id.
    if (v.active || (v.keep && !v.oneShot && v.bus == AudioBus::Effects)) {
      ++it;
      continue;
    }
    // The id is compared because a one-shot may share the clip key with a channel that belongs to
    // another voice.
    if (auto c = channels_.find(v.clip->key); c != channels_.end() && c->second == v.id) channels_.erase(c);
    it = voices_.erase(it);
  }
}

void AudioMixer::PushVolumes() {
  const double now = Now();
  for (auto& [id, v] : voices_) {
    if (!v.active || v.paused) continue;
    const float e = Effective(v, now);
    // Compared with the last volume sent, not the last one computed, so tiny steps add up until
    // they are worth a call.
    if (std::fabs(e - v.sent) > 1e-6f) {
      v.sent = e;
      backend_->SetVolume(v.id, e);
    }
  }
}

void AudioMixer::Update() {
  Settle();
  PushVolumes();
}

// ---- Music ------------------------------------------------------------------------------

void AudioMixer::PlayMusic(std::shared_ptr<const AudioClipAsset> clip, float volume, bool loop, double fadeInSeconds) {
  const AudioClipAsset& c = CheckClip(clip, "PlayMusic");
  const float level = Level(volume, "PlayMusic");
  // The fade is capped at the new clip's length, so 4 s on a 3 s clip becomes 3 s. The outgoing
  // music uses the same capped time, which makes the two cross over together.
  const double fade = std::min(Fade(fadeInSeconds, "PlayMusic"), c.length);
  Settle();
  if (Voice* current = Find(currentMusic_); current && current->active) {
    if (current->paused)
      End(*current);
    else
      FadeOut(*current, fade, After::Stop);
  }
  // The outgoing voice stays in the table while it fades; only currentMusic_ moves on to the new
  // one.
  Voice& v = NewVoice(AudioBus::Music, std::move(clip));
  Start(v, level, loop, fade);
  currentMusic_ = v.id;
  RemoveFinished();
}

void AudioMixer::StopMusic(const AudioClipAsset& clip, double fadeOutSeconds) {
  const double fade = Fade(fadeOutSeconds, "StopMusic");
  Settle();
  for (auto& [id, v] : voices_) {
    // Matches by key, so every active music voice of the clip is faded, including one that
    // PlayMusic has already replaced.
    if (!v.active || v.bus != AudioBus::Music || v.clip->key != clip.key) continue;
    // Cleared before the fade ends: CurrentMusic stops reporting the clip at once, while
    // IsMusicPlaying stays true until the fade is over.
    if (currentMusic_ == id) currentMusic_ = 0;
    FadeOut(v, fade, After::Stop);
  }
  RemoveFinished();
}

std::shared_ptr<const AudioClipAsset> AudioMixer::CurrentMusic() {
  Settle();
  const Voice* v = Find(currentMusic_);
  return v ? v->clip : nullptr;
}

bool AudioMixer::IsMusicPlaying(const std::string& clip) {
  Settle();
  return std::any_of(voices_.begin(), voices_.end(), [&](const auto& e) {
    const Voice& v = e.second;
    return v.active && !v.paused && v.bus == AudioBus::Music && v.clip->key == clip;
  });
}

// ---- Effects --------------------------------------------------------------------------

AudioEffectHandle AudioMixer::PlayEffect(std::shared_ptr<const AudioClipAsset> clip, float volume, bool loop,
                                         bool keepForReuse, double fadeInSeconds) {
  const AudioClipAsset& c = CheckClip(clip, "PlayEffect");
  const float level = Level(volume, "PlayEffect");
  const double fade = Fade(fadeInSeconds, "PlayEffect");
  // Settling before the channel lookup drops a finished voice that was not kept, so the effect
  // then gets a new id; a kept or still active voice is restarted under its old one.
  Settle();
  const std::string key = c.key;
  const double length = c.length;
  Voice* v = Channel(key);
  if (!v) {
    v = &NewVoice(AudioBus::Effects, clip);
    channels_[key] = v->id;
  }
  // A reused voice takes the asset passed now, as the channel was matched by key alone.
  v->clip = std::move(clip);
  v->keep = keepForReuse;
  Start(*v, level, loop, fade);
  return {v->id, key, length};
}

void AudioMixer::StopEffect(const AudioClipAsset& clip, double fadeOutSeconds) {
  const double fade = Fade(fadeOutSeconds, "StopEffect");
  Settle();
  if (Voice* v = Channel(clip.key); v && v->active) FadeOut(*v, fade, After::Stop);
  RemoveFinished();
}

void AudioMixer::PauseEffect(const AudioClipAsset& clip, double fadeOutSeconds) {
  const double fade = Fade(fadeOutSeconds, "PauseEffect");
  Settle();
  // An effect already paused is left as it is. With a fade, it counts as playing until the fade
  // has run out, and only then as paused.
  if (Voice* v = Channel(clip.key); v && v->active && !v->paused) FadeOut(*v, fade, After::Pause);
}

bool AudioMixer::IsEffectPlaying(const std::string& clip) {
  Settle();
  const Voice* v = Channel(clip);
  return v && v->active && !v->paused;
}

bool AudioMixer::IsEffectPaused(const std::string& clip) {
  Settle();
  const Voice* v = Channel(clip);
  return v && v->active && v->paused;
}

// ---- One-shots and everything ------------------------------------------------------------

VoiceId AudioMixer::PlayOnce(std::shared_ptr<const AudioClipAsset> clip, float volume) {
  CheckClip(clip, "PlayOnce");
  const float level = Level(volume, "PlayOnce");
  Settle();
  // No channel is registered, so copies of one clip can overlap, and StopEffect and PauseEffect do
  // not reach them.
  Voice& v = NewVoice(AudioBus::Effects, std::move(clip));
  v.oneShot = true;
  Start(v, level, false, 0);
  return v.id;
}

int AudioMixer::OneShotCount() {
  Settle();
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const auto& e) { return e.second.active && e.second.oneShot; }));
}

VoiceId AudioMixer::PlayVoice(AudioBus bus, std::shared_ptr<const AudioClipAsset> clip, float volume, bool loop) {
  CheckClip(clip, "PlayVoice");
  const float level = Level(volume, "PlayVoice");
  Settle();
  // Even on the music bus this voice does not become currentMusic_, so PlayMusic will not fade it
  // out; StopMusic still finds it by its clip key.
  Voice& v = NewVoice(bus, std::move(clip));
  Start(v, level, loop, 0);
  return v.id;
}

void AudioMixer::SetVoiceVolume(VoiceId voice, float volume) {
  const float level = Level(volume, "SetVoiceVolume");
  Settle();
  // Only the level changes, so a running fade carries on, scaled to the new value. An id that has
  // ended is ignored.
  if (Voice* v = Find(voice); v && v->active) v->level = level;
  PushVolumes();
}

void AudioMixer::StopVoice(VoiceId voice, double fadeOutSeconds) {
  const double fade = Fade(fadeOutSeconds, "StopVoice");
  Settle();
  if (Voice* v = Find(voice); v && v->active) FadeOut(*v, fade, After::Stop);
  RemoveFinished();
}

bool AudioMixer::IsVoicePlaying(VoiceId voice) {
  Settle();
  const Voice* v = Find(voice);
  return v && v->active && !v->paused;
}

void AudioMixer::StopAll() {
  Settle();
  for (auto& [id, v] : voices_)
    if (v.active) End(v);
  RemoveFinished();
}

void AudioMixer::StopAllEffects() {
  Settle();
  // One-shots play on the effects bus and are stopped here as well.
  for (auto& [id, v] : voices_)
    if (v.active && v.bus == AudioBus::Effects) End(v);
  RemoveFinished();
}

void AudioMixer::SetMusicVolume(float volume) {
  const float level = Level(volume, "SetMusicVolume");
  Settle();
  // Scales voices already sounding too; PushVolumes sends the result now instead of at the end of
  // the frame.
  busVolume_[0] = level;
  PushVolumes();
}

void AudioMixer::SetEffectVolume(float volume) {
  const float level = Level(volume, "SetEffectVolume");
  Settle();
  busVolume_[1] = level;
  PushVolumes();
}

std::vector<AudioMixer::VoiceInfo> AudioMixer::Voices() {
  Settle();
  const double now = Now();
  std::vector<VoiceInfo> out;
  for (const auto& [id, v] : voices_)
    if (v.active)
      out.push_back({id, v.bus, v.clip->key, v.loop, v.oneShot, v.paused, Effective(v, now), Position(v, now)});
  return out;
}

float AudioMixer::VoiceVolume(VoiceId voice) {
  Settle();
  const Voice* v = Find(voice);
  // This is the volume after level, fade and bus: level 0.8 halfway through a fade-in on a bus at
  // 0.5 gives 0.2. An ended or unknown voice gives 0.
  return v && v->active ? Effective(*v, Now()) : 0.f;
}

}  // namespace eng
