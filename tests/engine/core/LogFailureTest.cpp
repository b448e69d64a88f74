/*
 * Checks how failures and cancellations are told apart when they are logged. The first test calls
 * the logging function from catch blocks and reads the captured lines by level; the second wraps a
 * failing coroutine in a guard and steps time until it ends.
 */
#include "engine/core/LogFailure.h"

#include "engine/core/Scheduler.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using eng::LogLevel;

TEST(LogFailureTest, AFailureIsOneErrorLineAndACancellationOnlyAnInfoLine) {
  testing_support::LogCapture log;
  try {
    throw std::runtime_error("disk full");
  } catch (...) {
    // Only a prefix is passed, so the exception comes from the handler being run and the call
    // belongs inside a catch block. The result is true for a failure and false for a cancellation.
    EXPECT_TRUE(eng::LogFailure("[Saver] Save Error: "));
  }
  try {
    throw eng::OperationCanceled("The owner of this task was destroyed.");
  } catch (...) {
    EXPECT_FALSE(eng::LogFailure("[Saver] Save Error: "));
  }
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[Saver] Save Error: disk full"});
  EXPECT_TRUE(log.Has(LogLevel::Info, "[Saver] Save Error: The owner of this task was destroyed."));
  EXPECT_TRUE(eng::IsCancellation(std::make_exception_ptr(eng::OperationCanceled())));
  EXPECT_FALSE(eng::IsCancellation(std::make_exception_ptr(std::logic_error("bug"))));
  EXPECT_FALSE(eng::IsCancellation(nullptr));
}

class GuardFlowTest : public testing_support::EngineTest {};

TEST_F(GuardFlowTest, AFailingFlowIsLoggedOnceAndTheGuardCompletes) {
  testing_support::LogCapture log;
  auto failing = []() -> eng::Task<void> {
    co_await eng::Delay(0.1);
    throw std::logic_error("no popup layer");
  };
  eng::Task<void> guarded = eng::GuardFlow("[Popup] Show failed: ", failing());
  EXPECT_FALSE(guarded.IsCompleted());
  Advance(0.2);
  ASSERT_TRUE(guarded.IsCompleted());
  // The guard takes in the exception after logging it: the guarded task ends normally, so code
  // awaiting it goes on.
  EXPECT_FALSE(guarded.IsCanceled());
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[Popup] Show failed: no popup layer"});
}

}  // namespace
