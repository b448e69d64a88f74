/*
 * Starts real programs and checks the outcome from outside: a file that "touch" creates shows the
 * arguments arrived whole, and unusable commands return false.
 */
#include "engine/core/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

TEST(ProcessTest, StartsAProgramWithItsArgumentsAsTheyAreWithoutAShell) {
  const auto marker = std::filesystem::temp_directory_path() / "quillfen-process-test; echo x";
  // A marker left by an earlier run would make the check pass without the program having run.
  std::filesystem::remove(marker);
  // The path holds a shell separator: it must reach touch as one argument.
  ASSERT_TRUE(eng::StartDetached({"touch", marker.string()}));
  // The program runs on its own, so its result is polled for up to 200 × 10 ms, about two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(marker));
  std::filesystem::remove(marker);
}

TEST(ProcessTest, NothingToRunOrNoSuchProgramIsRefused) {
  EXPECT_FALSE(eng::StartDetached({}));
  EXPECT_FALSE(eng::StartDetached({""}));
  EXPECT_FALSE(eng::StartDetached({"quillfen-no-such-program"}));
  EXPECT_FALSE(eng::StartDetached({"/nonexistent/bin/program"}));
}

}  // namespace
