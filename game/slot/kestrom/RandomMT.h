#pragma once
// The package's Mersenne Twister (MT19937 on 32-bit words) with its own seeding: x = seed | 1,
// the words filled from the top down by x <- 69069 x (mod 2^32).
#include <cstdint>

namespace Kestrom {

class RandomMT {
 public:
  static constexpr int N = 624;
  static constexpr int M = 397;
  static constexpr uint32_t K = 0x9908B0DFu;
  static constexpr uint64_t DEFAULT_SEED = 4357;

  RandomMT();
  // Only the low 32 bits of the seed matter.
  explicit RandomMT(uint64_t _seed);

  uint32_t RandomInt();
  // A value from lo to hi inclusive; lo when hi < lo.
  int RandomRange(int lo, int hi);
  // The sum of number_of_dice throws of a die with `face` faces; 0 for fewer than one die.
  int RollDice(int face, int number_of_dice);
  // -1, 0 or 1.
  int HeadsOrTails();
  int D6(int die_count) { return RollDice(6, die_count); }
  int D8(int die_count) { return RollDice(8, die_count); }
  int D10(int die_count) { return RollDice(10, die_count); }
  int D12(int die_count) { return RollDice(12, die_count); }
  int D20(int die_count) { return RollDice(20, die_count); }
  int D25(int die_count) { return RollDice(25, die_count); }

  uint64_t seedValue() const { return seedValue_; }

 private:
  void Seed(uint64_t seed);
  void Reload();

  uint64_t state_[N + 1];
  int32_t next_ = N;
  uint64_t seedValue_ = 0;
};

}  // namespace Kestrom
