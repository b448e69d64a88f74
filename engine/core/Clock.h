#pragma once
// Where the frame loop reads the time: the real clock for play, a manual one for tests.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary, fixed origin; never decreases.
  virtual double Now() = 0;
  // Waits until Now() reaches `until` (the real clock sleeps; the manual clock jumps).
  virtual void SleepUntil(double until) = 0;
  // A simulated clock steps itself by one frame at the start of every frame (StepFrame); the
  // frame loop then neither paces itself to the wall nor lets work on the workers race the frames.
  // StepFrame returns the seconds since the previous step (the frame's delta time).
  virtual bool IsSimulated() const { return false; }
  virtual double StepFrame() { return 0; }
  // The device's date and time (100-ns ticks since 0001-01-01, universal time) when the clock
  // sets it; nothing when the device clock is the system's.
  virtual std::optional<std::int64_t> DeviceTicks() const { return std::nullopt; }
};

class RealClock final : public Clock {
 public:
  double Now() override;
  void SleepUntil(double until) override;

 private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// Time moves only when a test says so.
class ManualClock final : public Clock {
 public:
  double Now() override { return now_; }
  void SleepUntil(double until) override {
    if (until > now_) now_ = until;
  }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

// Simulated time for headless runs: every frame advances exactly one 1/60 s step, nothing sleeps
// (SleepUntil jumps), and the device clock starts at a given date and time and advances with it.
// Readable from any thread.
class SimulatedClock final : public Clock {
 public:
  static constexpr int kFramesPerSecond = 60;
  explicit SimulatedClock(std::int64_t deviceStartTicks) : deviceStart_(deviceStartTicks) {}
  double Now() override { return Seconds(); }
  void SleepUntil(double until) override;
  bool IsSimulated() const override { return true; }
  double StepFrame() override;
  std::optional<std::int64_t> DeviceTicks() const override;

 private:
  double Seconds() const { return jumped_.load() + static_cast<double>(frames_.load()) / kFramesPerSecond; }
  const std::int64_t deviceStart_;
  std::atomic<std::int64_t> frames_{0};
  std::atomic<double> jumped_{0};  // the waits that jumped ahead (pauses)
  double jumpedAtStep_ = 0;
};

}  // namespace eng
