#pragma once
// A headless engine on a manual clock, stepped frame by frame, with a temporary data folder (made
// on first use). Free of any test framework: the tests' fixture (EngineFixture.h) and the
// benchmarks both build their engines with it.
#include "engine/core/Engine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace testing_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class EngineHarness {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  EngineHarness();
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  eng::Engine& Engine() { return *engine_; }
  eng::ManualClock& Clock() { return *clock_; }
  const std::filesystem::path& DataFolder() const;

  // Runs n frames of `dt` seconds each.
  void Frames(int n, double dt = kFrame);
  // Runs frames of `dt` until at least `seconds` of real time have passed.
  void Advance(double seconds, double dt = kFrame);
  // Runs frames until `done` holds or `limitSeconds` pass; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, double limitSeconds = 10, double dt = kFrame);

 private:
  eng::ManualClock* clock_;
  std::unique_ptr<eng::Engine> engine_;
  mutable std::optional<TempFolder> data_;
};

}  // namespace testing_support
