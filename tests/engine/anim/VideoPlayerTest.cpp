/*
 * Takes one video player through preparing, playing, reaching its end, looping and stopping, one
 * engine frame at a time. The two callbacks count into local variables, which the checks compare
 * with the player's state between frames.
 */
#include "engine/anim/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using testing_support::EngineTest;

namespace {
// A power of two, so 64 steps add up to exactly 1.0 and the end of the clip falls on a known
// frame.
constexpr double kStep = 1.0 / 64;
}

TEST_F(EngineTest, VideoPreparesOverItsFramesPlaysItsLengthAndReportsTheEnd) {
  auto& video = GameObject::Create("Intro").AddComponent<VideoPlayer>();
  EXPECT_THROW(video.Play(), std::logic_error) << "no clip yet";
  video.SetClip({"intro", 1.0});
  video.SetPrepareFrames(2);
  int prepared = 0, ends = 0;
  video.AddPrepareCompleted([&](VideoPlayer& v) {
    ++prepared;
    EXPECT_TRUE(v.IsPrepared());
  });
  video.AddLoopPointReached([&](VideoPlayer&) { ++ends; });

  video.Play();
  Frames(1, kStep);
  EXPECT_FALSE(video.IsPrepared());
  EXPECT_FALSE(video.IsPlaying());
  Frames(1, kStep);
  EXPECT_EQ(prepared, 1);
  EXPECT_TRUE(video.IsPlaying());
  EXPECT_EQ(video.Time(), 0) << "the clock starts with the frame after preparation";

  Engine().SetTimeScale(0);  // a video follows unscaled time
  Frames(63, kStep);
  EXPECT_EQ(ends, 0);
  Frames(1, kStep);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(video.IsPlaying());
  Frames(10, kStep);
  EXPECT_EQ(ends, 1);

  video.SetLooping(true);
  video.Play();  // still prepared: plays again from the start at once
  EXPECT_TRUE(video.IsPlaying());
  // From time 0, a step of 2.5 s on a 1 s clip passes the loop points at 1 and 2, which takes ends
  // from 1 to 3 and leaves 0.5 s.
  Frames(1, 2.5);
  EXPECT_EQ(ends, 3) << "every loop point passed in one frame";
  EXPECT_DOUBLE_EQ(video.Time(), 0.5);

  video.Stop();
  EXPECT_FALSE(video.IsPrepared());
  EXPECT_EQ(video.Time(), 0);
}
