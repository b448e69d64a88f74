/*
 * Builds the engine on a clock the tests move by hand and steps it frame by frame, so time passes
 * only when a test asks for it. Temporary folders are made on demand and removed with their owner.
 */
#include "tests/support/EngineHarness.h"

#include "engine/core/Random.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <string>

namespace testing_support {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("quillfen-test-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

EngineHarness::EngineHarness() {
  // Every test draws the same numbers on every run.
  eng::Random::InitState(20261227u);
  auto clock = std::make_unique<eng::ManualClock>();
  // The engine takes ownership below; this raw pointer stays valid only as long as the engine
  // keeps the clock.
  clock_ = clock.get();
  engine_ = std::make_unique<eng::Engine>(std::move(clock));
}

EngineHarness::~EngineHarness() { engine_.reset(); }

const std::filesystem::path& EngineHarness::DataFolder() const {
  if (!data_) data_.emplace();
  return data_->Path();
}

void EngineHarness::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) {
    clock_->Advance(dt);
    engine_->Frame();
  }
}

void EngineHarness::Advance(double seconds, double dt) {
  // The small margin absorbs rounding: sixty steps of 1/60 may sum to just under 1.0, which would
  // otherwise cost an extra frame.
  const double end = clock_->Now() + seconds - 1e-9;
  while (clock_->Now() < end) Frames(1, dt);
}

bool EngineHarness::RunUntil(const std::function<bool()>& done, double limitSeconds, double dt) {
  const double end = clock_->Now() + limitSeconds;
  while (!done()) {
    // Tested after done, so a condition that holds exactly at the limit still counts.
    if (clock_->Now() >= end) return false;
    Frames(1, dt);
  }
  return true;
}

}  // namespace testing_support
