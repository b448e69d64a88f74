/*
 * Checks when a ParticleSystem emits, how many particles it keeps and when it reports that it has
 * stopped. Most tests move it with Simulate, while the last runs engine frames to show that it
 * follows game time. The fixture counts stop notices in 'stops', which matters because a notice
 * must come once per run, and only after the last particle is gone.
 */
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace eng;
using testing_support::EngineTest;

namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  int stops = 0;
  ParticleSystem& Make(ParticleSystemSettings s) {
    auto& ps = GameObject::Create("Fx").AddComponent<ParticleSystem>(s);
    ps.AddStoppedListener([this] { ++stops; });
    return ps;
  }
};

}  // namespace

// The steps below are simulated by hand (no frames run), so the times are exact.
TEST_F(ParticleSystemTest, NonLoopingRunWaitsItsDelayEmitsForItsDurationAndStopsWhenTheLastParticleDies) {
  auto& ps = Make({.duration = 1, .loop = false, .startDelay = 0.5, .startLifetime = 0.5, .rateOverTime = 10});
  ps.Simulate(0.4);
  EXPECT_TRUE(ps.IsPlaying());
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_FALSE(ps.IsEmitting()) << "still in the start delay";
  EXPECT_EQ(ps.ParticleCount(), 0);

  ps.Simulate(0.6);
  EXPECT_TRUE(ps.IsEmitting());
  // The run has been emitting for 0.5 s after its delay, and 0.5 * 10 = 5.
  EXPECT_EQ(ps.ParticleCount(), 5);
  EXPECT_DOUBLE_EQ(ps.Time(), 0.5);

  ps.Simulate(0.5);  // the duration is over: no more emission, particles live on
  EXPECT_FALSE(ps.IsEmitting());
  // Ten particles were emitted by now, but the first five have reached their lifetime of 0.5 s.
  EXPECT_EQ(ps.ParticleCount(), 5);
  ps.Simulate(0.25);
  // At 1.25 s only the particles born after 0.75 s are left, those of 0.8, 0.9 and 1.0 s. The last
  // one dies at 1.5 s, within the next step.
  EXPECT_EQ(ps.ParticleCount(), 3);
  EXPECT_TRUE(ps.IsPlaying());
  EXPECT_EQ(stops, 0);

  ps.Simulate(0.3);
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_EQ(stops, 1);
  ps.Simulate(1);
  EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, StopEndsPlayingAtOnceAndTellsListenersWhenTheParticlesAreGone) {
  auto& ps = Make({.duration = 1, .loop = true, .startLifetime = 0.5, .rateOverTime = 20});
  ps.Simulate(2.0);
  EXPECT_TRUE(ps.IsPlaying()) << "a looping system plays on past its duration";
  // The count settles at rate times lifetime, 20 * 0.5 = 10.
  EXPECT_EQ(ps.ParticleCount(), 10);

  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_TRUE(ps.IsAlive());
  ps.Simulate(0.45);
  EXPECT_EQ(stops, 0);
  EXPECT_GT(ps.ParticleCount(), 0);
  ps.Simulate(0.1);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_EQ(stops, 1);

  ps.Play();
  ps.Simulate(0.5);
  ps.Stop(ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(stops, 2) << "nothing left to wait for";
  ps.Stop();
  // The system had already stopped, so stopping again sends no second notice.
  EXPECT_EQ(stops, 2);
}

TEST_F(ParticleSystemTest, CountFollowsRateAndLifetimeAndIsCappedEvenAfterAHugeStep) {
  struct Case {
    double rate, lifetime;
    int max;
    double step;
    int expected;
  };
  // Expected is rate times lifetime, limited by the maximum: 10, then 1000 cut to 500, then 0. The
  // step of 1e6 s stands for a billion births, far more than may be kept.
  for (const Case& c : {Case{20, 0.5, 1000, 2.0, 10}, Case{1000, 1, 500, 1e6, 500}, Case{0, 1, 1000, 5, 0}}) {
    auto& ps = Make({.loop = true, .startLifetime = c.lifetime, .rateOverTime = c.rate, .maxParticles = c.max});
    ps.Simulate(c.step);
    EXPECT_EQ(ps.ParticleCount(), c.expected) << "rate " << c.rate << ", step " << c.step;
  }
}

TEST_F(ParticleSystemTest, FramesDriveItOnGameTimeAndDeactivationClearsItSilently) {
  auto& ps = Make({.duration = 2, .startLifetime = 1, .rateOverTime = 8, .playOnAwake = false});
  Frames(4, 0.125);
  EXPECT_FALSE(ps.IsPlaying());
  ps.Play();
  Frames(4, 0.125);
  // Four frames of 0.125 s at rate 8 give 4 particles. The frames before Play added none.
  EXPECT_EQ(ps.ParticleCount(), 4);
  Engine().SetTimeScale(0);
  Frames(4, 0.125);
  EXPECT_EQ(ps.ParticleCount(), 4);

  ps.GetGameObject().SetActive(false);
  EXPECT_FALSE(ps.IsAlive());
  // Deactivation removes the particles without a stop notice, unlike Stop with clearing.
  EXPECT_EQ(stops, 0);
  EXPECT_THROW(ps.SetSettings({.startLifetime = 0}), std::invalid_argument);
}
