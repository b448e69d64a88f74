/*
 * Checks how the mixer starts, fades, pauses, stops and releases the voices of music, effect
 * channels, one-shots and voices controlled by their id. The tests call the mixer, advance engine
 * frames by exact steps, and compare the mixer's own state with what the null backend recorded.
 * The last test drives that backend alone, without a mixer.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <memory>

using namespace eng;
using testing_support::EngineTest;

namespace {

constexpr double kStep = 1.0 / 64;  // exact in binary: fades land on frame boundaries

// Makes a clip from a key and a length in seconds, with an empty path. Timing in these tests rests
// on the length alone, so no audio file is needed.
std::shared_ptr<const AudioClipAsset> Clip(const std::string& key, double length) {
  return std::make_shared<const AudioClipAsset>(AudioClipAsset{key, length, {}});
}

class AudioMixerTest : public EngineTest {
 protected:
  AudioMixer& mixer = Engine().Service<AudioMixer>();
  NullAudioBackend& out = *mixer.NullBackend();
  // Rounds to the nearest whole number of frames: 0.25 s is 16 frames. The times used in this file
  // are multiples of 1/64 s, so rounding changes none of them.
  void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5), kStep); }
  // Gives the first voice that plays the clip, or 0 if there is none. Ended voices leave the
  // mixer's list, so a test that needs the id later has to fetch it while the voice still sounds.
  VoiceId VoiceOf(const std::string& clip) {
    for (const auto& v : mixer.Voices())
      if (v.clip == clip) return v.id;
    return 0;
  }
};

}  // namespace

TEST_F(AudioMixerTest, ANewTrackCrossFadesWithTheCurrentOneOverItsFadeInThenTheOldOneStops) {
  auto main = Clip("bgm_main", 60), event = Clip("bgm_event", 30);
  mixer.PlayMusic(main, 0.85f, true, 0);
  Seconds(0.5);
  const VoiceId a = VoiceOf("bgm_main");
  EXPECT_FLOAT_EQ(mixer.VoiceVolume(a), 0.85f);

  mixer.PlayMusic(event, 0.8f, true, 1.0);
  const VoiceId b = VoiceOf("bgm_event");
  EXPECT_EQ(mixer.CurrentMusic(), event);
  struct Point {
    double at;
    float oldVolume, newVolume;
  };
  double elapsed = 0;
  // Both volumes move in a straight line over the 1 s fade: at 0.25 s the old track is at 0.85 *
  // 0.75 = 0.6375 and the new one at 0.8 * 0.25 = 0.2. The points are absolute times, and elapsed
  // turns them into steps.
  for (const Point& p : {Point{0.25, 0.6375f, 0.2f}, Point{0.5, 0.425f, 0.4f}, Point{0.75, 0.2125f, 0.6f}}) {
    Seconds(p.at - elapsed);
    elapsed = p.at;
    EXPECT_FLOAT_EQ(mixer.VoiceVolume(a), p.oldVolume) << "at " << p.at;
    EXPECT_FLOAT_EQ(mixer.VoiceVolume(b), p.newVolume) << "at " << p.at;
    EXPECT_FLOAT_EQ(out.Voices().at(a).volume, p.oldVolume) << "the backend heard it at the end of the frame";
  }
  // The last quarter ends the fade. The mixer then drops the old voice, while the backend still
  // knows it as stopped.
  Seconds(0.25);
  EXPECT_FALSE(mixer.IsMusicPlaying("bgm_main"));
  EXPECT_FALSE(out.Voices().at(a).playing);
  EXPECT_FLOAT_EQ(mixer.VoiceVolume(b), 0.8f);
  EXPECT_EQ(mixer.Voices().size(), 1u);
}

TEST_F(AudioMixerTest, FadeInIsLimitedToTheClipAndStoppingFadesOutAndClearsTheTrack) {
  auto shortTrack = Clip("bgm_cloud_enter", 0.5);
  mixer.PlayMusic(shortTrack, 1, true, 2.0);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(mixer.VoiceVolume(VoiceOf("bgm_cloud_enter")), 0.5f) << "a 2 s fade-in on a 0.5 s clip lasts 0.5 s";

  const VoiceId v = VoiceOf("bgm_cloud_enter");
  // Lets the fade-in finish, so the fade-out starts at full volume and is at 0.5 half way through.
  Seconds(0.25);
  mixer.StopMusic(*shortTrack, 0.5);
  EXPECT_EQ(mixer.CurrentMusic(), nullptr) << "no current track from the stop on";
  Seconds(0.25);
  EXPECT_FLOAT_EQ(mixer.VoiceVolume(v), 0.5f);
  EXPECT_TRUE(mixer.IsMusicPlaying("bgm_cloud_enter"));
  Seconds(0.25);
  EXPECT_FALSE(mixer.IsMusicPlaying("bgm_cloud_enter"));

  mixer.PlayMusic(shortTrack, 1, /*loop=*/false, 0);
  Seconds(0.5);
  EXPECT_EQ(mixer.CurrentMusic(), nullptr) << "a non-looping track ends with its clip";
}

TEST_F(AudioMixerTest, EachClipHasOneEffectChannelThatStartsOverAndIsKeptForReuse) {
  auto tap = Clip("sfx_tap", 0.5), spin = Clip("sfx_slotmachine_spin", 1.0);
  const AudioEffectHandle h = mixer.PlayEffect(tap, 0.5f, false, true, 0);
  EXPECT_EQ(h.duration, 0.5);
  Seconds(0.25);
  const AudioEffectHandle again = mixer.PlayEffect(tap, 0.5f, false, true, 0);
  EXPECT_EQ(again.voice, h.voice) << "the same channel";
  EXPECT_EQ(out.Voices().at(h.voice).plays, 2) << "started over";
  // The restart at 0.25 s runs until 0.75 s. At 0.625 s the effect still sounds, although the
  // first play would have ended at 0.5 s.
  Seconds(0.375);
  EXPECT_TRUE(mixer.IsEffectPlaying("sfx_tap")) << "the restart runs a full clip";
  Seconds(0.125);
  EXPECT_FALSE(mixer.IsEffectPlaying("sfx_tap"));
  EXPECT_EQ(mixer.EffectChannelCount(), 1) << "kept for reuse";
  EXPECT_EQ(mixer.PlayEffect(tap, 1, false, true, 0).voice, h.voice);

  mixer.PlayEffect(spin, 1, /*loop=*/true, /*keepForReuse=*/false, 0);
  Seconds(3);
  EXPECT_TRUE(mixer.IsEffectPlaying("sfx_slotmachine_spin")) << "a looping effect sounds until stopped";
  mixer.StopEffect(*spin, 0);
  EXPECT_FALSE(mixer.IsEffectPlaying("sfx_slotmachine_spin"));
  EXPECT_EQ(mixer.EffectChannelCount(), 1) << "a channel not kept for reuse goes with its sound";
}

TEST_F(AudioMixerTest, OneShotsOverlapAndAreReleasedWhenTheirClipEnds) {
  auto coin = Clip("sfx_coin_get", 0.5);
  const VoiceId first = mixer.PlayOnce(coin, 1);
  Seconds(0.25);
  const VoiceId second = mixer.PlayOnce(coin, 0.5f);
  EXPECT_NE(first, second);
  EXPECT_EQ(mixer.OneShotCount(), 2);
  EXPECT_EQ(out.PlayingCount("sfx_coin_get"), 2);
  // At 0.5 s the first shot has run its full length; the second started at 0.25 s and lasts until
  // 0.75 s.
  Seconds(0.25);
  EXPECT_EQ(mixer.OneShotCount(), 1);
  EXPECT_FALSE(out.Voices().at(first).playing);
  Seconds(0.25);
  EXPECT_EQ(mixer.OneShotCount(), 0);
  EXPECT_EQ(out.PlayingCount("sfx_coin_get"), 0);
  EXPECT_TRUE(mixer.Voices().empty());
}

TEST_F(AudioMixerTest, PauseFadesToSilenceThenHoldsThePositionAndTimeScaleDoesNotMatter) {
  auto spin = Clip("sfx_slotmachine_spin", 2.0);
  mixer.PlayEffect(spin, 1, true, true, 0);
  Engine().SetTimeScale(0);  // sounds run on unscaled time
  Seconds(0.5);
  mixer.PauseEffect(*spin, 0.5);
  Seconds(0.25);
  EXPECT_TRUE(mixer.IsEffectPlaying("sfx_slotmachine_spin"));
  EXPECT_FLOAT_EQ(mixer.Voices()[0].volume, 0.5f);
  Seconds(0.25);
  EXPECT_TRUE(mixer.IsEffectPaused("sfx_slotmachine_spin"));
  // The clip goes on playing during the fade, so 0.5 s before the pause and 0.5 s of fading put
  // the held position at 1.0.
  EXPECT_DOUBLE_EQ(mixer.Voices()[0].position, 1.0);
  Seconds(1);
  EXPECT_DOUBLE_EQ(mixer.Voices()[0].position, 1.0);
  EXPECT_TRUE(out.Voices().begin()->second.paused);
}

TEST_F(AudioMixerTest, MainVolumesScaleTheirBusAndStopAllEndsEverything) {
  auto music = Clip("bgm_main", 60), sfx = Clip("sfx_tap", 5);
  mixer.PlayMusic(music, 0.8f, true, 0);
  mixer.PlayEffect(sfx, 0.5f, false, true, 0);
  mixer.PlayOnce(sfx, 1);
  mixer.SetEffectVolume(0.5f);
  mixer.SetMusicVolume(2.f);  // clamped
  EXPECT_FLOAT_EQ(mixer.VoiceVolume(VoiceOf("bgm_main")), 0.8f);
  // VoiceVolume includes the main volume of the bus: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(mixer.VoiceVolume(mixer.PlayEffect(sfx, 0.5f, false, true, 0).voice), 0.25f);

  // Ends the channel and the one-shot alike, which leaves the music as the only voice.
  mixer.StopAllEffects();
  EXPECT_EQ(mixer.Voices().size(), 1u);
  mixer.StopAll();
  EXPECT_TRUE(mixer.Voices().empty());
  EXPECT_EQ(mixer.CurrentMusic(), nullptr);

  // A missing clip, a negative fade time and a volume that is not a number are each refused with
  // an exception.
  EXPECT_THROW(mixer.PlayMusic(nullptr, 1, true, 0), std::invalid_argument);
  EXPECT_THROW(mixer.StopMusic(*music, -1), std::invalid_argument);
  EXPECT_THROW(mixer.PlayOnce(sfx, std::nanf("")), std::invalid_argument);
}

TEST_F(AudioMixerTest, OwnVoicesAreStoppedAndTurnedOneByOneAndTouchNeitherTrackNorChannels) {
  auto music = Clip("bgm_main", 10);
  auto loop = Clip("bgm_slot", 4);
  auto coin = Clip("sfx_coin_get", 0.5);
  mixer.PlayMusic(music, 1, true, 0);
  // A voice started this way belongs to whoever holds its id. It uses the volume of its bus, but
  // does not become the current track and is not counted as a one-shot.
  const VoiceId own = mixer.PlayVoice(AudioBus::Music, loop, 0.5f, true);
  const VoiceId a = mixer.PlayVoice(AudioBus::Effects, coin, 1, false);
  const VoiceId b = mixer.PlayVoice(AudioBus::Effects, coin, 1, false);
  EXPECT_EQ(mixer.CurrentMusic()->key, "bgm_main");
  EXPECT_EQ(mixer.OneShotCount(), 0);
  EXPECT_EQ(out.PlayingCount("sfx_coin_get"), 2);

  mixer.StopVoice(a, 0);
  EXPECT_FALSE(mixer.IsVoicePlaying(a));
  EXPECT_TRUE(mixer.IsVoicePlaying(b));
  mixer.SetVoiceVolume(own, 0.25f);
  EXPECT_FLOAT_EQ(mixer.VoiceVolume(own), 0.25f);
  mixer.SetMusicVolume(0.5f);
  // The voice's 0.25 times the bus volume of 0.5. The backend has the new value at once, with no
  // frame in between.
  EXPECT_FLOAT_EQ(out.Voices().at(own).volume, 0.125f);

  Seconds(0.5);  // a voice that does not loop ends with its clip; a looping one keeps sounding
  EXPECT_FALSE(mixer.IsVoicePlaying(b));
  // 4.5 s in all, which is longer than the 4 s clip, so the voice must have looped.
  Seconds(4);
  EXPECT_TRUE(mixer.IsVoicePlaying(own));
  mixer.StopVoice(own, 1);
  Seconds(0.5);
  EXPECT_TRUE(mixer.IsVoicePlaying(own));
  Seconds(0.5);
  EXPECT_FALSE(mixer.IsVoicePlaying(own));
  mixer.SetVoiceVolume(own, 1);  // ended: nothing
  mixer.StopVoice(own, 0);
  EXPECT_TRUE(mixer.IsMusicPlaying("bgm_main"));
  // The arguments are checked even for a voice that has ended, where a valid call does nothing.
  EXPECT_THROW(mixer.StopVoice(own, -1), std::invalid_argument);
}

TEST(NullAudioBackendTest, ALongRunKeepsTheLatestCallsAndForgetsOldStoppedVoicesOnly) {
  NullAudioBackend out;
  AudioClipAsset clip;
  clip.key = "Loop";
  out.Play(1, clip, true, 1.f);  // a voice that plays through the whole run
  clip.key = "Shot";
  // Three times the number kept, so the backend has to forget stopped voices during the run. The
  // ids start at 100 and never meet voice 1.
  const size_t shots = 3 * NullAudioBackend::kKeptVoices;
  for (size_t i = 0; i < shots; ++i) {
    out.Play(100 + i, clip, false, 1.f);
    out.Stop(100 + i);
  }
  // The list may pass kKeptCalls but must stay below twice that number, which leaves room to drop
  // old calls in batches.
  EXPECT_LT(out.Calls().size(), 2 * NullAudioBackend::kKeptCalls);
  EXPECT_GE(out.Calls().size(), NullAudioBackend::kKeptCalls);
  EXPECT_EQ(out.Calls().back().op, NullAudioBackend::Op::Stop);
  EXPECT_EQ(out.Calls().back().voice, 100 + shots - 1);
  EXPECT_LE(out.Voices().size(), 2 * NullAudioBackend::kKeptVoices);
  ASSERT_TRUE(out.Voices().count(1));
  EXPECT_TRUE(out.Voices().at(1).playing) << "a playing voice is never forgotten";
  EXPECT_EQ(out.PlayingCount("Loop"), 1);
  EXPECT_TRUE(out.Voices().count(100 + shots - 1)) << "the latest stopped voice is still known";
}
