#pragma once
// The sound-channel library: one music channel with one current track, one reusable effect
// channel per clip, one-shot voices, and the main volumes of music and effects. Timing and fades
// run on the engine's unscaled clock (sound does not stop at time scale 0) and are exact at any
// moment: every query and request first brings the voices up to the current time. Main thread only.
//
// - Music: starting a track while another sounds cross-fades: the new one fades in and the old
//   one fades out over the same time (the fade-in, limited to the new clip's length; 0 switches at
//   once), then the old one stops. A non-looping track ends with its clip.
// - Effects: each clip has one effect channel; playing the clip again while it sounds starts it
//   over. A looping effect sounds until stopped. Stop and pause fade to silence first.
// - One-shots: a voice of its own, released when the clip ends; one-shots of a clip overlap.
#include "engine/assets/AudioClipAsset.h"
#include "engine/audio/AudioEffectHandle.h"
#include "engine/audio/IAudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;
class NullAudioBackend;

enum class AudioBus { Music, Effects };

class AudioMixer {
 public:
  struct VoiceInfo {
    VoiceId id;
    AudioBus bus;
    std::string clip;
    bool loop;
    bool oneShot;
    bool paused;
    float volume;     // what the voice sounds at now: its level x fade x main volume
    double position;  // seconds into the clip
  };

  // Starts with the null backend.
  explicit AudioMixer(Engine& engine);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Throws std::logic_error while a voice sounds: set the backend before playing anything.
  void SetBackend(std::unique_ptr<IAudioBackend> backend);
  IAudioBackend& Backend() { return *backend_; }
  // The backend when it is the null one, else null.
  NullAudioBackend* NullBackend();

  // Levels are clamped to [0, 1]; a level or fade that is not a number, a negative fade or a
  // missing clip throws std::invalid_argument.
  // ---- Music
  void PlayMusic(std::shared_ptr<const AudioClipAsset> clip, float volume, bool loop, double fadeInSeconds);
  // Fades out (0: at once) and stops every music voice of the clip, the current track or not.
  void StopMusic(const AudioClipAsset& clip, double fadeOutSeconds);
  // The current track, or null.
  std::shared_ptr<const AudioClipAsset> CurrentMusic();
  bool IsMusicPlaying(const std::string& clip);

  // ---- Effects
  AudioEffectHandle PlayEffect(std::shared_ptr<const AudioClipAsset> clip, float volume, bool loop, bool keepForReuse,
                               double fadeInSeconds);
  void StopEffect(const AudioClipAsset& clip, double fadeOutSeconds);
  void PauseEffect(const AudioClipAsset& clip, double fadeOutSeconds);
  bool IsEffectPlaying(const std::string& clip);
  bool IsEffectPaused(const std::string& clip);
  // Effect channels kept for their clips (finished ones kept for reuse included).
  int EffectChannelCount() const { return static_cast<int>(channels_.size()); }

  // ---- One-shots
  VoiceId PlayOnce(std::shared_ptr<const AudioClipAsset> clip, float volume);
  int OneShotCount();

  // ---- Own voices: a clip on a voice that only its caller stops or turns up and down (a
  // component's own sound source), looping or not; released when it stops or its clip ends. It is
  // never the current music track nor a clip's effect channel, and not counted as a one-shot.
  VoiceId PlayVoice(AudioBus bus, std::shared_ptr<const AudioClipAsset> clip, float volume, bool loop);
  // Nothing for a voice that has ended.
  void SetVoiceVolume(VoiceId voice, float volume);
  // Fades out (0: at once) and stops the voice; nothing for a voice that has ended.
  void StopVoice(VoiceId voice, double fadeOutSeconds);
  // Sounding (started, neither stopped, ended nor paused).
  bool IsVoicePlaying(VoiceId voice);

  // ---- Everything
  void StopAll();
  // Effect channels and one-shots.
  void StopAllEffects();
  float MusicVolume() const { return busVolume_[0]; }
  float EffectVolume() const { return busVolume_[1]; }
  void SetMusicVolume(float volume);
  void SetEffectVolume(float volume);

  // The voices that sound or are paused now.
  std::vector<VoiceInfo> Voices();
  // The current volume of a voice (0 for one that has ended).
  float VoiceVolume(VoiceId voice);

  // Brings every voice up to the current time and sends changed volumes to the backend (the
  // frame loop calls it at the end of every frame).
  void Update();

 private:
  enum class After { None, Stop, Pause };
  struct Voice {
    VoiceId id = 0;
    AudioBus bus = AudioBus::Effects;
    std::shared_ptr<const AudioClipAsset> clip;
    bool loop = false;
    bool oneShot = false;
    bool keep = false;    // effect channel kept after its clip ends
    bool active = false;  // sounding or paused
    bool paused = false;
    float level = 1;
    double startedAt = 0;  // the time at which the clip was at position 0
    double pausedAt = 0;   // position while paused
    float fadeFrom = 1, fadeTo = 1;
    double fadeStart = 0, fadeLength = 0;
    After after = After::None;
    float sent = -1;  // the volume last told to the backend
  };

  double Now() const;
  void Settle();
  float Gain(const Voice& v, double now) const;
  float Effective(const Voice& v, double now) const;
  double Position(const Voice& v, double now) const;
  void FadeOut(Voice& v, double seconds, After after);
  void End(Voice& v);
  Voice& NewVoice(AudioBus bus, std::shared_ptr<const AudioClipAsset> clip);
  void Start(Voice& v, float level, bool loop, double fadeIn);
  void PushVolumes();
  Voice* Find(VoiceId id);
  Voice* Channel(const std::string& clip);
  void RemoveFinished();

  Engine& engine_;
  int hook_;
  std::unique_ptr<IAudioBackend> backend_;
  std::map<VoiceId, Voice> voices_;
  std::map<std::string, VoiceId> channels_;
  VoiceId currentMusic_ = 0;
  VoiceId nextId_ = 1;
  float busVolume_[2] = {1, 1};
};

}  // namespace eng
