/*
 * Compares easing::Evaluate with known curve points, then walks the Ease values to check what they
 * share: exact ends, clamping below zero and a name that parses back.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Rows that leave out the last two fields use the default overshoot and a period of 0. The
// overshoot field is read by curve: OutElastic takes it as an amplitude and Flash as the number of
// flashes.
struct EaseCase {
  Ease ease;
  float t;
  float expected;
  float overshoot = easing::kDefaultOvershoot;
  float period = 0;
};

// Reference values computed independently from the standard easing equations.
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::InOutCirc, 0.25f, 0.066987298f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBack, 0.5f, 1.0625f, 1.5f},  // overshoot 1.5
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::OutElastic, 0.5f, 0.97836626f},      // amplitude 1.70158, period 0.3
    {Ease::OutElastic, 0.5f, 1.015625f, 0.8f},  // an amplitude below 1 counts as 1
    {Ease::Flash, 1.f / 3.f, 1.f, 2.f},         // two flashes: up at 1/3, down at 2/3, up at 1
    {Ease::Flash, 2.f / 3.f, 0.f, 2.f},
};

TEST(EaseTest, KnownValues) {
  for (const auto& c : kCases)
    EXPECT_NEAR(easing::Evaluate(c.ease, c.t, c.overshoot, c.period), c.expected, 1e-5)
        << easing::Name(c.ease) << "(" << c.t << ")";
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndRoundTripsItsName) {
  // Relies on the values being consecutive from 0 with InOutFlash last; an ease added after it
  // would not be visited.
  for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
    const auto e = static_cast<Ease>(i);
    // The ends are compared exactly, without the tolerance used above.
    EXPECT_EQ(easing::Evaluate(e, 0.f), 0.f) << easing::Name(e);
    EXPECT_EQ(easing::Evaluate(e, 1.f), 1.f) << easing::Name(e);
    EXPECT_EQ(easing::Evaluate(e, -0.5f), 0.f) << "clamped: " << easing::Name(e);
    Ease parsed = Ease::Linear;
    // Stops the test on failure, since the comparison below would then look at the preset Linear.
    ASSERT_TRUE(easing::TryParse(easing::Name(e), parsed));
    EXPECT_EQ(parsed, e);
  }
  // Names are case-sensitive, and a failed parse must leave the output as it was.
  Ease untouched = Ease::OutQuad;
  EXPECT_FALSE(easing::TryParse("outquad", untouched));
  EXPECT_EQ(untouched, Ease::OutQuad);
}

}  // namespace
