/*
 * Checks how PlatformHapticPlayer turns waveform data into a clip document and hands it to the
 * haptics service. Some tests call the conversion directly with small waveforms. Others play by
 * file name, with text from the content files or registered under a Haptics/ key, and then read
 * the recorder's clips and the captured log. Clips and log lines pile up during a test, so tests
 * that need an exact count clear them or compare with an earlier size.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/HapticsRecorder.h"
#include "game/ui/PlatformHapticPlayer.h"
#include "tests/game/ui/WidgetTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Hla = PlatformHapticPlayer::HlaData;

Hla Wave(std::vector<int> timings, std::vector<int> amplitudes, std::string track = "wave") {
  Hla data;
  data.TrackName = std::move(track);
  data.Timings = std::move(timings);
  data.Amplitudes = std::move(amplitudes);
  return data;
}

// The one-line amplitude envelope of a document.
std::string AmplitudeLine(const std::string& doc) {
  const std::string key = "\"amplitude\": ";
  // The key must be present in the document, because the position is used without a check for
  // npos.
  const size_t at = doc.find(key) + key.size();
  return doc.substr(at, doc.find('\n', at) - at - 1);  // without the trailing comma
}

class HapticTest : public testing_support::EngineTest {
 protected:
  eng::Haptics& haptics = Engine().Service<eng::Haptics>();
  eng::Assets& assets = Engine().Service<eng::Assets>();
  // Built from haptics, so it has to stay declared after it. Recorder() is dereferenced here,
  // which means the fixture's engine must supply a recorder.
  eng::HapticsRecorder& recorder = *haptics.Recorder();
  widget_test::LogCapture log;
};

TEST_F(HapticTest, DocumentIsWrittenExactly) {
  // Timings are milliseconds and amplitudes run to 255. At intensity 0.5 the first segment is 255
  // / 255 * 0.5 = 0.5 until 0.05 s. The drop to 0 is written as two points at that same time, and
  // the second segment ends at 50 + 100 ms = 0.15 s.
  const std::string expected =
      "{\n"
      "    \"version\": {\n"
      "        \"major\": 1,\n"
      "        \"minor\": 0,\n"
      "        \"patch\": 0\n"
      "    },\n"
      "    \"signals\": {\n"
      "        \"continuous\": {\n"
      "            \"envelopes\": {\n"
      "                \"amplitude\": "
      "[{\"time\":0.0000,\"amplitude\":0.5000},{\"time\":0.0500,\"amplitude\":0.5000},"
      "{\"time\":0.0500,\"amplitude\":0.0000},{\"time\":0.1500,\"amplitude\":0.0000}],\n"
      "                \"frequency\": [{\"time\":0.0,\"frequency\":0.5},{\"time\":0.1500,\"frequency\":0.5}]\n"
      "            }\n"
      "        }\n"
      "    }\n"
      "}";
  const std::string doc = PlatformHapticPlayer::BuildHapticClipJson(Wave({50, 100}, {255, 0}), 0.5f);
  EXPECT_EQ(doc, expected);
  // The comparison above pins the layout, and this one shows that the pinned text is itself valid
  // JSON.
  EXPECT_TRUE(nlohmann::json::accept(doc));
}

TEST_F(HapticTest, AmplitudeEnvelopes) {
  struct Case {
    const char* what;
    std::vector<int> timings, amplitudes;
    float intensity;
    std::string envelope;
  };
  // Point times are running sums of the timings. 128 / 255 = 0.5020 and 130 / 255 = 0.5098 differ
  // by less than 0.01, so no second point is written at 0.04 s. The step is measured after
  // scaling: at intensity 0 the levels 255 and 100 both become 0 and need no hold point either. In
  // the last row 204 / 255 * 0.125 gives 0.1.
  const std::vector<Case> cases = {
      {"one segment holds its level to the end",
       {100},
       {255},
       1.f,
       R"([{"time":0.0000,"amplitude":1.0000},{"time":0.1000,"amplitude":1.0000}])"},
      {"levels within 0.01 ramp without a hold point",
       {40, 60},
       {128, 130},
       1.f,
       R"([{"time":0.0000,"amplitude":0.5020},{"time":0.0400,"amplitude":0.5098},{"time":0.1000,"amplitude":0.5098}])"},
      {"intensity 0 silences every point",
       {10, 20},
       {255, 100},
       0.f,
       R"([{"time":0.0000,"amplitude":0.0000},{"time":0.0100,"amplitude":0.0000},{"time":0.0300,"amplitude":0.0000}])"},
      {"levels are clamped to 0..1",
       {10, 10},
       {-40, 600},
       1.f,
       R"([{"time":0.0000,"amplitude":0.0000},{"time":0.0100,"amplitude":0.0000},{"time":0.0100,"amplitude":1.0000},{"time":0.0200,"amplitude":1.0000}])"},
      {"the intensity scales each amplitude",
       {25},
       {204},
       0.125f,
       R"([{"time":0.0000,"amplitude":0.1000},{"time":0.0250,"amplitude":0.1000}])"},
  };
  for (const Case& c : cases) {
    const std::string doc = PlatformHapticPlayer::BuildHapticClipJson(Wave(c.timings, c.amplitudes), c.intensity);
    EXPECT_EQ(AmplitudeLine(doc), c.envelope) << c.what;
  }
}

TEST_F(HapticTest, PlaysAContentFileAtItsIntensity) {
  const auto data = PlatformHapticPlayer::LoadHlaFile("Dice/collision");
  ASSERT_TRUE(data.has_value());
  PlatformHapticPlayer::PlayHapticFile("Dice/collision", 0.125f);
  ASSERT_EQ(recorder.PlayedClips().size(), 1u);
  EXPECT_FLOAT_EQ(recorder.PlayedClips()[0].level, 0.125f);
  EXPECT_FLOAT_EQ(haptics.ClipLevel(), 0.125f);
  // The intensity acts in two places: it scales the amplitudes inside the document and is also
  // passed on as the clip's level.
  EXPECT_EQ(recorder.PlayedClips()[0].json, PlatformHapticPlayer::BuildHapticClipJson(*data, 0.125f));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info,
                      "[PlatformHapticPlayer] 햅틱 재생 완료: " + data->TrackName + " (Intensity: 0.125)"));
}

TEST_F(HapticTest, EveryGameWaveformLoadsAndPlays) {
  for (const char* name :
       {"Dice/collision", "SlotMachine/slotreelmovement", "SlotMachine/slotreelstop", "Attack/attack_fail",
        "Attack/attack_success", "Steel/jumpandlanding", "Chicken/chickenclick"}) {
    // Without this the clips of earlier names would add up and the count of one would hold for the
    // first name alone.
    recorder.Clear();
    PlatformHapticPlayer::PlayHapticFile(name, 0.5f);
    EXPECT_EQ(recorder.PlayedClips().size(), 1u) << name;
  }
  // The log is not cleared in the loop, so this covers all the names together.
  EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty());
}

TEST_F(HapticTest, SwitchedOffReadsNothingAndLogsNothing) {
  haptics.SetEnabled(false);
  PlatformHapticPlayer::PlayHapticFile("Dice/collision", 1.f);
  PlatformHapticPlayer::PlayHapticFile("No/such_file", 1.f);
  EXPECT_TRUE(recorder.PlayedClips().empty());
  // An empty text cache shows that the switch is tested before the file is looked up. The second
  // name does not exist and would otherwise have logged an error.
  EXPECT_EQ(assets.TextCacheSize(), 0u);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(HapticTest, BadFilesAreLoggedAndPlayNothing) {
  // The player puts "Haptics/" before the name it is given, so this text is played as
  // "Test/mismatch".
  assets.RegisterText("Haptics/Test/mismatch", R"({"TrackName":"m","Timings":[10,20],"Amplitudes":[255]})");
  assets.RegisterText("Haptics/Test/nolist", R"({"TrackName":"n","Timings":[10]})");
  assets.RegisterText("Haptics/Test/notjson", "Timings: 10");
  assets.RegisterText("Haptics/Test/negative", R"({"Timings":[10,-5],"Amplitudes":[1,2]})");
  assets.RegisterText("Haptics/Test/empty", R"({"TrackName":"e","Timings":[],"Amplitudes":[]})");

  PlatformHapticPlayer::PlayHapticFile("Test/mismatch", 1.f);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "[PlatformHapticPlayer] HLA 데이터 불일치: Timings(2) != Amplitudes(1)"));
  PlatformHapticPlayer::PlayHapticFile("Test/nolist", 1.f);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "[PlatformHapticPlayer] HLA 파일 파싱 실패 또는 잘못된 형식: Test/nolist"));
  PlatformHapticPlayer::PlayHapticFile("Test/missing", 1.f);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error,
                      "[PlatformHapticPlayer] HLA 파일을 찾을 수 없습니다: Resources/Haptics/Test/missing.hla.txt\n"
                      "파일이 해당 경로에 있는지 확인하세요."));
  // Counting from here proves that each of the next two files adds exactly one line, which a
  // search through the log would not show.
  const size_t before = log.lines.size();
  PlatformHapticPlayer::PlayHapticFile("Test/notjson", 1.f);
  PlatformHapticPlayer::PlayHapticFile("Test/negative", 1.f);
  ASSERT_EQ(log.lines.size(), before + 2);
  // rfind with position 0 tests for a prefix. The text after the line break comes from the JSON
  // parser and is left open.
  EXPECT_EQ(log.lines[before].text.rfind("[PlatformHapticPlayer] HLA 파일 로드 실패: Test/notjson\n", 0), 0u);
  EXPECT_EQ(log.lines[before + 1].text,
            "[PlatformHapticPlayer] HLA 파일 로드 실패: Test/negative\nTimings[1] is negative: -5");

  // Empty lists pass loading; the conversion refuses them, and the play step names the track.
  ASSERT_TRUE(PlatformHapticPlayer::LoadHlaFile("Test/empty").has_value());
  // Drops the earlier errors, so that the full list can be compared with the two lines expected
  // here, in their order.
  log.lines.clear();
  PlatformHapticPlayer::PlayHapticFile("Test/empty", 1.f);
  EXPECT_EQ(log.Texts(eng::LogLevel::Error),
            (std::vector<std::string>{"[PlatformHapticPlayer] HLA 데이터가 비어있습니다.",
                                      "[PlatformHapticPlayer] HapticClip 변환 실패: e"}));
  EXPECT_TRUE(recorder.PlayedClips().empty());
}

TEST_F(HapticTest, ZeroIntensityPlaysAtLevelZero) {
  PlatformHapticPlayer::PlayHlaData(Wave({30}, {255}), 0.f);
  // Level 0 still plays a clip, unlike switched-off haptics, which play none.
  ASSERT_EQ(recorder.PlayedClips().size(), 1u);
  EXPECT_EQ(recorder.PlayedClips()[0].level, 0.f);
}

TEST_F(HapticTest, AnIntensityOutsideTheRangeIsAPlayFailure) {
  // Amplitudes out of range are clamped, but an intensity of 1.5 is refused: nothing is recorded
  // and one error is logged.
  PlatformHapticPlayer::PlayHlaData(Wave({30}, {255}), 1.5f);
  EXPECT_TRUE(recorder.PlayedClips().empty());
  ASSERT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u);
  // Just the prefix is compared, since the reason that follows it is not fixed by this test.
  EXPECT_EQ(log.Texts(eng::LogLevel::Error)[0].rfind("[PlatformHapticPlayer] 햅틱 재생 실패: ", 0), 0u);
}

}  // namespace
