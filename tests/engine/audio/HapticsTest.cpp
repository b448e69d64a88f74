/*
 * Checks that a played haptic clip reaches the recorder with its level, time, frame and JSON, that
 * bad input is refused, and that the recorder's list stays bounded. The switch and the clip level
 * are set on the service before a play, and the recorder is read afterwards.
 */
#include "engine/audio/Haptics.h"
#include "engine/audio/HapticsRecorder.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using testing_support::EngineTest;

namespace {
// The adjacent raw strings join into one line without breaks, and the recorder must return this
// text unchanged.
constexpr const char* kDoc = R"({"version":{"major":1,"minor":0,"patch":0},"signals":{"continuous":{"envelopes":{)"
                             R"("amplitude":[{"time":0.0000,"amplitude":1.0000},{"time":0.1000,"amplitude":1.0000}],)"
                             R"("frequency":[{"time":0.0,"frequency":0.5},{"time":0.1000,"frequency":0.5}]}}}})";
}

TEST_F(EngineTest, HapticsPlayAtTheClipLevelOnlyWhileSwitchedOnAndTheRecorderKeepsWhatAndWhen) {
  Haptics& haptics = Engine().Service<Haptics>();
  HapticsRecorder& recorder = *haptics.Recorder();
  HapticClip clip;
  EXPECT_TRUE(clip.IsEmpty());
  clip.SetJson(kDoc);

  haptics.SetEnabled(false);
  haptics.Play(clip);
  EXPECT_TRUE(recorder.PlayedClips().empty());

  haptics.SetEnabled(true);
  haptics.SetClipLevel(0.125f);
  // Three frames of 0.25 s bring the clock to 0.75 s and the frame count to 3, the values expected
  // on the recorded clip.
  Frames(3, 0.25);
  haptics.Play(clip);
  ASSERT_EQ(recorder.PlayedClips().size(), 1u);
  const auto& played = recorder.PlayedClips()[0];
  EXPECT_EQ(played.level, 0.125f);
  EXPECT_EQ(played.time, 0.75);
  EXPECT_EQ(played.frame, 3);
  EXPECT_EQ(played.json, kDoc);

  EXPECT_THROW(haptics.SetClipLevel(1.5f), std::invalid_argument);
  EXPECT_EQ(haptics.ClipLevel(), 0.125f);
  // An empty clip, a document without signals and a text that is not JSON all throw before
  // anything is recorded, as the unchanged size at the end shows.
  EXPECT_THROW(haptics.Play(HapticClip{}), std::invalid_argument);
  HapticClip bad;
  bad.SetJson(R"({"signals":{}})");
  EXPECT_THROW(haptics.Play(bad), std::invalid_argument);
  bad.SetJson("not json");
  EXPECT_THROW(haptics.Play(bad), std::invalid_argument);
  EXPECT_EQ(recorder.PlayedClips().size(), 1u);
}

TEST_F(EngineTest, TheRecorderOfALongRunKeepsTheLatestClipsAndDoesNotGrowWithIt) {
  Haptics& haptics = Engine().Service<Haptics>();
  HapticsRecorder& recorder = *haptics.Recorder();
  HapticClip clip;
  clip.SetJson(kDoc);
  const size_t plays = 5 * HapticsRecorder::kKeptClips + 3;
  for (size_t i = 0; i < plays; ++i) {
    // Only the last play has level 0.5, so finding it at the back proves that the newest clip was
    // kept.
    haptics.SetClipLevel(i + 1 == plays ? 0.5f : 1.f);
    haptics.Play(clip);
  }
  EXPECT_GE(recorder.PlayedClips().size(), HapticsRecorder::kKeptClips);
  EXPECT_LT(recorder.PlayedClips().size(), 2 * HapticsRecorder::kKeptClips);
  EXPECT_EQ(recorder.PlayedClips().back().level, 0.5f) << "the last clip played is kept";
}
