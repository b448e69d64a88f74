/*
 * Checks when SoundManager starts, refuses or remembers music and effects, with engine time moved
 * by hand. SetUp registers one-second clips with the asset service; the tests then make requests
 * through Sound() and read the outcome both from the manager and from the mixer. A clip loads over
 * frames, so a test that needs an effect to start at once calls Cache first. Switches and levels
 * live in LocalPreferences, which some tests write directly.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "game/core/LocalPreferences.h"
#include "game/ui/SoundManager.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

class SoundManagerTest : public ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    auto& assets = Engine().Service<eng::Assets>();
    // sfx_nothing is absent from this list, and the last test relies on that to have a name
    // without a clip.
    for (const char* name :
         {"bgm_main", "bgm_other", "sfx_tap", "sfx_dice_roll", "sfx_slotmachine_spin", "sfx_offline_reward"})
      assets.RegisterAudioClip({name, 1.0, {}});
  }
  SoundManager& Sound() { return *SoundManager::Instance(); }
  eng::AudioMixer& Mixer() { return Engine().Service<eng::AudioMixer>(); }
  // Counts voices by clip name, so two overlapping plays of one clip count as two, which
  // IsEffectPlaying cannot show.
  int Voices(const std::string& clip) {
    auto voices = Mixer().Voices();
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [&](const auto& v) { return v.clip == clip; }));
  }
  // A clip is cached once its first request's load has completed.
  void Cache(const std::string& name) {
    eng::Task<bool> load = Sound().PreLoadAudioClip(name);
    // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }, 1));
    ASSERT_TRUE(load.Result());
  }
};

TEST_F(SoundManagerTest, MusicIsLowerCasedRemembersItsTrackWhenOffAndIgnoresARepeat) {
  LocalPreferences::Get().SetInt("bgm_on", 0);
  Sound().PlayBgm("bgm_main");
  // Leaves frames for a load to finish, so the empty result shows a refusal and not a clip still
  // on its way.
  Frames(3);
  EXPECT_EQ(Sound().GetCurrentBgm(), "");
  EXPECT_EQ(Mixer().CurrentMusic(), nullptr);
  Sound().SetIsBgmOn(true);
  Frames(3);
  EXPECT_EQ(Sound().GetCurrentBgm(), "bgm_main");
  EXPECT_TRUE(Mixer().IsMusicPlaying("bgm_main"));
  EXPECT_EQ(LocalPreferences::Get().GetInt("bgm_on"), 1);

  Sound().PlayBgm("BGM_Main", 2.f, false);  // the same track: nothing changes
  EXPECT_TRUE(Sound().IsPlayingThisBgm("bgm_main"));
  // The query compares the name as given with the lower-cased one that is stored, so mixed case
  // misses although PlayBgm accepts it.
  EXPECT_FALSE(Sound().IsPlayingThisBgm("BGM_Main"));

  Sound().SetIsBgmOn(false);
  EXPECT_EQ(Sound().GetCurrentBgm(), "");
  Frames(1);
  EXPECT_FALSE(Mixer().IsMusicPlaying("bgm_main"));
  Sound().SetIsBgmOn(true);
  Frames(1);
  EXPECT_EQ(Sound().GetCurrentBgm(), "bgm_main");
}

TEST_F(SoundManagerTest, SwitchingMusicOffWithNothingPlayingLogsTheLookupAndForgetsTheTrack) {
  ui_test::LogCapture log;
  Sound().SetIsBgmOn(false);
  EXPECT_TRUE(log.HasError("[SoundManager]"));
  Sound().SetIsBgmOn(true);
  Frames(2);
  EXPECT_EQ(Sound().GetCurrentBgm(), "");
}

TEST_F(SoundManagerTest, AnEffectStartsOncePerFrameAndWithWaitFinishFor80PercentOfItsLength) {
  Cache("sfx_tap");
  Sound().PlaySfx("sfx_tap");
  // Two requests in one frame leave a count of 1, and the next frame clears it, so the clip may
  // start again.
  Sound().PlaySfx("sfx_tap");
  EXPECT_EQ(Sound().DeduplicatedCount("sfx_tap"), 1);
  Frames(1);
  EXPECT_EQ(Sound().DeduplicatedCount("sfx_tap"), 0);
  EXPECT_TRUE(Sound().IsCanPlaySfx("sfx_tap"));

  Cache("sfx_dice_roll");
  // The last argument asks for the wait. The clip lasts 1 s and is refused for 0.8 s: 0.75 s falls
  // inside, 0.75 + 0.1 = 0.85 s past it.
  Sound().PlaySfx("sfx_dice_roll", 1.f, 0.f, false, true);
  Advance(0.75);
  EXPECT_FALSE(Sound().IsCanPlaySfx("sfx_dice_roll"));
  Advance(0.1);
  EXPECT_TRUE(Sound().IsCanPlaySfx("sfx_dice_roll"));
}

// The refusal lasts 80 % of the clip, truncated to whole milliseconds, also where the product is not
// exact in binary (0.7 x 0.8 is 0.5599999...).
TEST_F(SoundManagerTest, WaitFinishRefusesForEightyPercentOfTheClipInWholeMilliseconds) {
  // Pairs of clip length and expected refusal. 1.2496 x 0.8 is 0.99968, which truncates to 999 ms
  // where rounding would give 1000.
  const std::pair<double, double> cases[] = {{0.7, 0.560}, {0.35, 0.280}, {1.0, 0.800}, {1.2496, 0.999}};
  auto& assets = Engine().Service<eng::Assets>();
  for (const auto& [length, refusal] : cases) {
    // A name of its own for each length keeps the refusal of one case out of the next.
    const std::string name = "sfx_wait_" + std::to_string(length);
    assets.RegisterAudioClip({name, length, {}});
    Cache(name);
    Sound().PlaySfx(name, 1.f, 0.f, false, true);
    Advance(refusal - 0.0005, 0.0005);
    EXPECT_FALSE(Sound().IsCanPlaySfx(name)) << length << " s is refused for " << refusal << " s";
    // One frame of 1 ms crosses the limit: for 0.7 s the checks fall at 0.5595 and 0.5605, either
    // side of 0.560.
    Frames(1, 0.001);
    EXPECT_TRUE(Sound().IsCanPlaySfx(name)) << length << " s is admitted after " << refusal << " s";
  }
}

TEST_F(SoundManagerTest, AdmissionRules) {
  // While a keyword is set, sfx_dice_roll is refused for not containing it; sfx_tap and
  // sfx_offline_reward lack it too and still pass.
  Sound().SetIgnoreExclusiveKeyword("slotmachine");
  EXPECT_TRUE(Sound().IsCanPlaySfx("sfx_tap"));
  EXPECT_TRUE(Sound().IsCanPlaySfx("sfx_offline_reward"));
  EXPECT_TRUE(Sound().IsCanPlaySfx("sfx_slotmachine_spin"));
  EXPECT_FALSE(Sound().IsCanPlaySfx("sfx_dice_roll"));
  Sound().SetIgnoreExclusiveKeyword("");
  EXPECT_TRUE(Sound().IsCanPlaySfx("sfx_dice_roll"));
  Sound().SetIsSfxOn(false);
  EXPECT_FALSE(Sound().IsCanPlaySfx("sfx_tap"));
}

TEST_F(SoundManagerTest, EffectsAtLevelZeroAreRefusedEvenWithTheSwitchOn) {
  // Level and switch are separate settings, so IsSfxOn alone does not tell whether an effect will
  // be admitted.
  LocalPreferences::Get().SetFloat("sfx", 0.f);
  EXPECT_TRUE(Sound().IsSfxOn());
  EXPECT_FALSE(Sound().IsCanPlaySfx("sfx_tap"));
}

TEST_F(SoundManagerTest, TheFirstRequestPlaysAfterTheLoadAndOneMadeMeanwhilePlaysNothing) {
  auto& assets = Engine().Service<eng::Assets>();
  assets.SetLatency("sfx_slotmachine_spin", eng::LoadLatency::Frames(3));
  Sound().PlaySfx("sfx_slotmachine_spin", 1.f, 0.f, true);
  // Arrives while the three-frame load is running: it starts no second load.
  Sound().PlaySfx("sfx_slotmachine_spin", 1.f, 0.f, true);
  Frames(5);
  EXPECT_EQ(assets.LoadsStarted("sfx_slotmachine_spin"), 1);
  EXPECT_TRUE(Mixer().IsEffectPlaying("sfx_slotmachine_spin"));
  Sound().StopSfx("sfx_slotmachine_spin");
  Frames(1);
  EXPECT_FALSE(Mixer().IsEffectPlaying("sfx_slotmachine_spin"));

  // One-shots of different frames overlap; an unknown name plays nothing, now or later, silently.
  Cache("sfx_tap");
  Sound().PlaySfxOneTime("sfx_tap");
  Frames(1);
  Sound().PlaySfxOneTime("sfx_tap");
  EXPECT_EQ(Voices("sfx_tap"), 2);
  ui_test::LogCapture log;
  Sound().PlaySfx("sfx_nothing");
  Frames(2);
  // Asked again after the first request has had frames to fail, so a repeated miss is covered too.
  Sound().PlaySfx("sfx_nothing");
  Frames(2);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(Sound().IsClipLoaded("sfx_nothing"));
}

}  // namespace
