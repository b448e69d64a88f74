#pragma once
// The arithmetic of a reel's stops on its strip of n icons, shared by the slot controller and the
// payout simulator: row r of a reel resting on stop s shows strip position (s + r) mod n, whichever
// way it turns, so putting position p in row r means stopping at (p - r) mod n.
namespace ReelStops {

// a mod n in [0, n) for n > 0, negative a included.
constexpr int Wrap(int a, int n) { return ((a % n) + n) % n; }

// The strip position that row `row` shows when the reel rests on `stop`.
constexpr int ShownPosition(int stop, int row, int n) { return Wrap(stop + row, n); }

// The stop that puts strip position `position` in row `row`.
constexpr int StopFor(int position, int row, int n) { return Wrap(position - row, n); }

}  // namespace ReelStops
