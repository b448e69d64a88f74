/*
 * Plays clips through the SDL audio backend and checks which voices sound, how loud their channels
 * are and which stay silent. The fixture writes one real WAV and one junk file to a temporary
 * content folder, points the asset service at it and opens a hidden window, after which the mixer
 * plays through SDL. The other test drives a backend directly and looks sound files up by clip
 * key. SDL_AUDIODRIVER has to be set before SDL opens its audio, so both tests set it first.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/render/SdlAudioBackend.h"
#include "engine/render/WindowHost.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A mono 16-bit WAV file of a 440 Hz tone.
void WriteTone(const std::filesystem::path& file, double seconds) {
  // The fraction is cut off; 2 seconds give 44100 samples.
  const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
  std::ofstream out(file, std::ios::binary);
  // Bytes go out in the host's order, while WAV fields are little-endian, so this relies on a
  // little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8 byte chunk header: 36 more header bytes plus two per
  // sample, 88236 for 2 seconds.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // 0.1254 is about 2 pi x 440 / 22050, the angle between samples. Going through int16_t first
  // keeps the sign bits of the negative half of the wave.
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1254))));
}

// Sound through SDL2_mixer on SDL's dummy sound device (no sound card needed).
class WindowAudioTest : public testing_support::EngineTest {
 protected:
  testing_support::TempFolder content;
  std::unique_ptr<eng::WindowHost> host;
  // Built before SetUp runs, so a warning from opening the window would also count in the test's
  // total.
  testing_support::LogCapture log;

  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(content.Path() / "Audio");
    WriteTone(content.Path() / "Audio" / "sfx_tap.wav", 2.0);
    std::ofstream(content.Path() / "Audio" / "sfx_bad.wav") << "not a sound";
    Engine().Service<eng::Assets>().SetContentPath(content.Path());
    eng::WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.vsync = false;
    options.hidden = true;
    host = testing_support::OpenTestWindow(Engine(), options);
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->HasSound());
  }
  void TearDown() override {
    // A test may have closed the window already, and then this does nothing.
    host.reset();
    ::unsetenv("SDL_AUDIODRIVER");
  }
  static std::shared_ptr<const eng::AudioClipAsset> Clip(const std::string& key) {
    // Only the key ties the clip to a sound: the backend has to find the WAV of that name in the
    // Audio folder.
    return std::make_shared<eng::AudioClipAsset>(eng::AudioClipAsset{key, 2.0, {}});
  }
};

TEST_F(WindowAudioTest, ClipsWithFilesSoundAtTheMixersVolumeOthersAreSilent) {
  auto& mixer = Engine().Service<eng::AudioMixer>();
  // A cast to a reference throws if the mixer is not on the SDL backend. The result is used only
  // until host.reset(), which replaces that backend.
  auto& backend = dynamic_cast<eng::SdlAudioBackend&>(mixer.Backend());
  const auto tap = Clip("sfx_tap");
  const eng::AudioEffectHandle handle = mixer.PlayEffect(tap, 1.f, true, false, 0);
  EXPECT_TRUE(backend.IsSounding(handle.voice));
  EXPECT_EQ(backend.ChannelVolume(handle.voice), MIX_MAX_VOLUME);
  mixer.SetEffectVolume(0.5f);
  // The channel is read after a frame has run, which gives the mixer a chance to pass the new
  // volume on.
  Frames(1);
  EXPECT_EQ(backend.ChannelVolume(handle.voice), MIX_MAX_VOLUME / 2);

  // No file, or a file that is not a sound: silent, while the mixer keeps the clip's time.
  const eng::VoiceId hush = mixer.PlayOnce(Clip("sfx_hush"), 1.f);
  const eng::VoiceId bad = mixer.PlayOnce(Clip("sfx_bad"), 1.f);
  // Silent voices still count as playing one-shots.
  EXPECT_EQ(mixer.OneShotCount(), 2);
  EXPECT_FALSE(backend.IsSounding(hush));
  EXPECT_FALSE(backend.IsSounding(bad));
  const auto warnings = log.Texts(eng::LogLevel::Warning);
  // Exactly one: the file that cannot be read warns, the absent one does not.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::HasSubstr("sfx_bad.wav"));

  mixer.StopEffect(*tap, 0);
  EXPECT_FALSE(backend.IsSounding(handle.voice));
  mixer.PlayMusic(tap, 1.f, true, 0);
  host.reset();  // closing the window ends its sound and brings back the silent output
  EXPECT_NE(mixer.NullBackend(), nullptr);
  EXPECT_FALSE(mixer.IsMusicPlaying("sfx_tap"));
}

// The sounds the build generates from content/Audio/recipes.txt are found by their key in the
// build's content folder, with no window, on SDL's dummy sound device; a key without a file stays
// silent.
TEST(GeneratedSoundsTest, TheBackendFindsAGeneratedClipByKeyAndAMissingOneStaysSilent) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempFolder content;  // a content folder without sounds of its own
  // The callback refers to content, so the folder must outlive the backend; declaring it first
  // ensures that.
  auto backend = std::make_unique<eng::SdlAudioBackend>([&content] { return content.Path(); });
  const eng::AudioClipAsset hush{"sfx_hush", 1.0, {}};
  EXPECT_FALSE(backend->SoundFileOf(hush).has_value());
  backend->Play(1, hush, false, 1.f);
  EXPECT_FALSE(backend->IsSounding(1));

#ifdef QUILLFEN_GENERATED_SOUNDS
  std::ifstream recipes(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content" / "Audio" / "recipes.txt");
  std::vector<std::string> keys;
  // The key is the text before the first space or tab, or the whole line if there is none. Empty
  // lines and # lines are skipped.
  for (std::string line; std::getline(recipes, line);)
    if (!line.empty() && line[0] != '#') keys.push_back(line.substr(0, line.find_first_of(" \t")));
  // Also guards the loop below: if the recipes could not be read, keys would be empty and the loop
  // would pass without checking anything.
  EXPECT_THAT(keys, testing::IsSupersetOf({"sfx_tap", "sfx_dice_roll", "sfx_digging_small", "sfx_digging_huge",
                                           "sfx_coin_get", "sfx_slotmachine_spin", "sfx_slotmachine_select"}));
  eng::VoiceId voice = 1;
  for (const std::string& key : keys) {
    const eng::AudioClipAsset clip{key, 1.0, {}};
    const auto file = backend->SoundFileOf(clip);
    ASSERT_TRUE(file.has_value()) << key;
    EXPECT_EQ(*file, eng::SdlAudioBackend::BuiltContentFolder() / "Audio" / (key + ".wav"));
    // Voice 1 went to the silent clip, so the generated ones start at 2 and each gets its own.
    backend->Play(++voice, clip, true, 1.f);
    EXPECT_TRUE(backend->IsSounding(voice)) << key;
  }
  backend.reset();
  ::unsetenv("SDL_AUDIODRIVER");
#else
  backend.reset();
  ::unsetenv("SDL_AUDIODRIVER");
  // The skip returns from the test, so the clean-up has to come before it. The checks on the
  // silent clip have run by then.
  GTEST_SKIP() << "built without sox: no generated sounds";
#endif
}

}  // namespace
