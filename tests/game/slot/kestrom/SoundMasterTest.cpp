#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/core/GameObject.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/SoundMaster.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kestrom::SoundMaster;

SoundMaster::Clip Clip(const std::string& key, double length) {
  return std::make_shared<const eng::AudioClipAsset>(eng::AudioClipAsset{key, length, {}});
}

class SoundMasterTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    eng::DataFolderOptions options;
    options.dataDir = DataFolder();
    eng::Environment::Get().SetFolders(eng::DataFolders::Resolve(options));
  }
  eng::Preferences& Prefs() { return LocalPreferences::Get(); }
  eng::NullAudioBackend& Out() { return *Engine().Service<eng::AudioMixer>().NullBackend(); }
  // Starts a sound service on its own object.
  SoundMaster& Make(const std::string& name = "SoundMaster") {
    auto& sound = eng::GameObject::Create(name).AddComponent<SoundMaster>();
    Frames(1);
    return sound;
  }
  // The volume of the voice playing the clip, or -1 when none plays it.
  float Level(const std::string& clip) {
    for (const auto& [id, v] : Out().Voices())
      if (v.clip == clip && v.playing) return v.volume;
    return -1;
  }
};

TEST_F(SoundMasterTest, SettingsAreReadStoredAndAnnouncedOnChange) {
  testing_support::LogCapture log;
  Prefs().SetInt("kx_soundon", 0);
  Prefs().SetFloat("kx_volume", 0.5f);
  SoundMaster& sound = Make();
  EXPECT_EQ(SoundMaster::Instance(), &sound);
  EXPECT_TRUE(log.Contains("sound base awake"));
  EXPECT_FALSE(sound.SoundOn());
  EXPECT_TRUE(sound.MusicOn());
  EXPECT_FLOAT_EQ(sound.Volume(), 0.5f);
  EXPECT_FLOAT_EQ(sound.VolumeMusic(), 0.5f);  // follows Volume without music volume control
  ASSERT_NE(sound.musicSource(), nullptr);
  EXPECT_EQ(sound.musicSource()->name, "music");
  EXPECT_TRUE(sound.musicSource()->loop);

  std::vector<bool> soundOn;
  std::vector<float> volumes;
  std::vector<bool> volumeOn;
  sound.ChangeSoundOnEvent.Add([&](bool on) { soundOn.push_back(on); });
  sound.ChangeVolumeEvent.Add([&](float v) { volumes.push_back(v); });
  sound.VolumeOnEvent.Add([&](bool on) { volumeOn.push_back(on); });
  sound.SetSound(true);
  sound.SetSound(true);  // no change: no event
  EXPECT_EQ(soundOn, std::vector<bool>{true});
  EXPECT_EQ(Prefs().GetInt("kx_soundon"), 1);
  sound.SetVolume(3);  // clamped
  sound.SetVolume(0);
  sound.SetVolume(0);
  sound.SetVolume(0.25f);
  EXPECT_EQ(volumes, (std::vector<float>{1, 0, 0.25f}));
  EXPECT_EQ(volumeOn, (std::vector<bool>{false, true}));  // crossing zero, each way
  EXPECT_FLOAT_EQ(Prefs().GetFloat("kx_volume"), 0.25f);
  EXPECT_FLOAT_EQ(sound.VolumeMusic(), 0.25f);

  // A second service destroys its own object; the first stays the instance.
  Make("SecondSound");
  Frames(1);
  EXPECT_EQ(eng::GameObject::Find("SecondSound"), nullptr);
  EXPECT_EQ(SoundMaster::Instance(), &sound);
}

TEST_F(SoundMasterTest, OneShotsPlayAfterTheirDelayEndWithTheirClipAndTheEleventhStopsTheOldest) {
  SoundMaster& sound = Make();
  int done = 0;
  sound.PlayClip(0.5f, Clip("sfx_short", 0.25), [&] { ++done; });
  Advance(0.45);
  EXPECT_EQ(Level("sfx_short"), -1);  // not during the delay
  Advance(0.1);
  EXPECT_FLOAT_EQ(Level("sfx_short"), 1);
  EXPECT_EQ(sound.tempAudioSources().size(), 1u);
  Advance(0.3);
  EXPECT_EQ(done, 1);  // the source is gone, then the completion ran
  EXPECT_TRUE(sound.tempAudioSources().empty());
  Frames(5);
  EXPECT_EQ(done, 1);

  for (int i = 0; i < 11; ++i) sound.PlayClip(0, Clip("sfx_" + std::to_string(i), 5));
  EXPECT_EQ(sound.tempAudioSources().size(), 10u);
  EXPECT_EQ(Level("sfx_0"), -1);  // the oldest was stopped for the eleventh
  EXPECT_FLOAT_EQ(Level("sfx_10"), 1);

  sound.StopClips(Clip("sfx_3", 5));
  EXPECT_EQ(Level("sfx_3"), -1);
  EXPECT_EQ(sound.tempAudioSources().size(), 9u);
  sound.SetVolume(0.5f);
  EXPECT_FLOAT_EQ(Level("sfx_4"), 0.5f);
  sound.SetSound(false);  // stops every effect; later effects do not play but still complete
  EXPECT_TRUE(sound.tempAudioSources().empty());
  EXPECT_EQ(Level("sfx_4"), -1);
  sound.PlayClip(0, Clip("sfx_off", 1), [&] { ++done; });
  EXPECT_EQ(Level("sfx_off"), -1);
  EXPECT_EQ(done, 2);
}

TEST_F(SoundMasterTest, MusicFadesInChangesClipAtItsLevelAndFadesOutWhenSwitchedOff) {
  SoundMaster& sound = Make();
  sound.SetMusicAndPlay(Clip("bgm_a", 60));
  EXPECT_FLOAT_EQ(Level("bgm_a"), 0);
  Advance(0.5);
  EXPECT_NEAR(Level("bgm_a"), 0.05f, 0.003f);  // half way to Volume x musicVolumeMult
  Advance(0.55);
  EXPECT_FLOAT_EQ(Level("bgm_a"), 0.1f);
  EXPECT_EQ(sound.musicVolumeTween, -1);

  sound.SetVolume(0.5f);  // applied to the music at once
  EXPECT_FLOAT_EQ(Level("bgm_a"), 0.05f);
  sound.SetMusicAndPlay(Clip("bgm_b", 60));  // another clip starts at the level of the one it replaces
  EXPECT_EQ(Level("bgm_a"), -1);
  EXPECT_FLOAT_EQ(Level("bgm_b"), 0.05f);
  sound.SetVolume(1);

  sound.SetMusic(false);
  EXPECT_EQ(Prefs().GetInt("kx_musicon"), 0);
  Advance(0.5);
  EXPECT_NEAR(Level("bgm_b"), 0.05f, 0.003f);
  Advance(0.55);
  EXPECT_EQ(Level("bgm_b"), -1);

  sound.SetMusic(true);
  EXPECT_FLOAT_EQ(Level("bgm_b"), 0);
  sound.ForceStopMusic();
  EXPECT_EQ(Level("bgm_b"), -1);
  EXPECT_EQ(sound.musicVolumeTween, -1);
}

}  // namespace
