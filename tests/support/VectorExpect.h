#pragma once
// Expects two vectors equal to within a tolerance, component by component, so that a failure
// names the component that is off. `what` says which vector it is when a test checks several.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <string_view>

namespace testing_support {

inline void ExpectNear(const eng::Vector3& a, const eng::Vector3& b, float tolerance = 1e-3f,
                       std::string_view what = {}) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

}  // namespace testing_support
