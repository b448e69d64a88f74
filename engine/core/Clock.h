#pragma once
// Where the frame loop reads the time: the real clock for play, a manual one for tests.
#include <chrono>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary, fixed origin; never decreases.
  virtual double Now() = 0;
  // Waits until Now() reaches `until` (the real clock sleeps; the manual clock jumps).
  virtual void SleepUntil(double until) = 0;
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

}  // namespace eng
