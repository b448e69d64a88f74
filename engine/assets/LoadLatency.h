#pragma once
// How long a load takes before it completes: a number of frames, or seconds of unscaled time
// (loading goes on while the game's time scale is 0). Zero completes at once.
namespace eng {

struct LoadLatency {
  enum class Unit { Frames, Seconds };
  Unit unit = Unit::Frames;
  double amount = 1;

  static LoadLatency Frames(int frames) { return {Unit::Frames, static_cast<double>(frames)}; }
  static LoadLatency Seconds(double seconds) { return {Unit::Seconds, seconds}; }
  bool IsImmediate() const { return amount <= 0; }
};

}  // namespace eng
