/*
 * Checks the curve type and the damping function against closed formulas and bounds. The curve
 * tests build curves from the factory functions or key by key, then sample them inside and outside
 * their time range. The damping test feeds each result back in as the next position, so it judges
 * a whole simulated motion, not a single step.
 */
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using eng::AnimationCurve;

TEST(AnimationCurveTest, EaseInOutIsFlatAtBothEndsAndHoldsItsEndValuesOutside) {
  const AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // With no slope at either end the curve reduces to 3t² - 2t³: t = 0.25 gives 0.1875 - 0.03125 =
  // 0.15625.
  for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.f})
    EXPECT_NEAR(curve.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
  EXPECT_EQ(curve.Evaluate(-1.f), 0.f);
  EXPECT_EQ(curve.Evaluate(2.f), 1.f);
  // The formula gives about 0.000003 here; a straight line would give 0.001 and fail the 1e-5
  // tolerance.
  EXPECT_NEAR(curve.Evaluate(0.001f), 0.f, 1e-5f) << "no slope at the start";

  const AnimationCurve scaled = AnimationCurve::EaseInOut(2, 10, 4, 20);
  EXPECT_NEAR(scaled.Evaluate(3.f), 15.f, 1e-5f);
  EXPECT_NEAR(AnimationCurve::Linear(0, 0, 2, 1).Evaluate(0.5f), 0.25f, 1e-6f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f) << "a curve without keys is 0";
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndBadKeysAreRefused) {
  AnimationCurve curve;
  curve.AddKey({1, 1});
  curve.AddKey({0, 0});
  curve.AddKey({1, 2});  // replaces the key at time 1
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve.Keys()[0].time, 0.f);
  EXPECT_EQ(curve.Evaluate(1.f), 2.f);
  EXPECT_THROW(curve.AddKey({std::numeric_limits<float>::quiet_NaN(), 0}), std::invalid_argument);
}

TEST(SmoothDampTest, ClosesInWithoutOvershootAndNeverFasterThanTheSpeedCap) {
  float y = 0, velocity = 0;
  const float dt = 1.f / 60.f;
  float fastest = 0;
  for (int i = 0; i < 600; ++i) {
    // The same velocity variable goes into every call, because the motion's speed has to carry
    // over from step to step.
    const float next = eng::math::SmoothDamp(y, 30.f, velocity, 0.35f, 10.f, dt);
    fastest = std::max(fastest, (next - y) / dt);
    EXPECT_LE(next, 30.f) << "never past the target";
    y = next;
  }
  EXPECT_NEAR(y, 30.f, 1e-3f);
  EXPECT_LE(fastest, 10.05f);
  EXPECT_GT(fastest, 9.f) << "a far target is approached at about the cap";

  // Short distances settle like a critically damped spring: no overshoot coming from above.
  y = 1.f;
  velocity = 0;
  for (int i = 0; i < 120; ++i) {
    y = eng::math::SmoothDamp(y, 0.f, velocity, 0.18f, 10.f, dt);
    EXPECT_GE(y, 0.f);
  }
  EXPECT_NEAR(y, 0.f, 1e-3f);
  EXPECT_EQ(eng::math::SmoothDamp(5.f, 0.f, velocity, 0.1f, 10.f, 0.f), 5.f) << "no time, no step";
}
