#pragma once
// A headless engine on a manual clock, stepped frame by frame, with a temporary data folder: the
// GoogleTest fixture around EngineHarness (tests/support/EngineHarness.h).
#include "tests/support/EngineHarness.h"

#include <gtest/gtest.h>

namespace testing_support {

// GoogleTest fixture around EngineHarness.
class EngineTest : public ::testing::Test, public EngineHarness {};

}  // namespace testing_support
