/*
 * Generates 32-bit words in blocks of N and derives ranges, dice and coin values from them. Seed
 * fills the state and marks it used up, so the first RandomInt calls Reload.
 */
#include "game/slot/kestrom/RandomMT.h"

#include <cstdlib>

namespace Kestrom {

RandomMT::RandomMT() { Seed(DEFAULT_SEED); }

RandomMT::RandomMT(uint64_t _seed) : seedValue_(_seed) { Seed(_seed); }

void RandomMT::Seed(uint64_t seed) {
  // Forcing the lowest bit makes seeds 4 and 5 produce the same sequence.
  uint32_t x = static_cast<uint32_t>(seed) | 1u;
  for (int j = N; j >= 0; --j) {
    x *= 69069u;
    state_[j] = x;
  }
  next_ = N;  // the whole state is regenerated before the first output
}

void RandomMT::Reload() {
  constexpr uint32_t upper = 0x80000000u, lower = 0x7FFFFFFFu;
  auto word = [this](int i) { return static_cast<uint32_t>(state_[i]); };
  for (int i = 0; i < N; ++i) {
    // The update works in place, so the last word is combined with the already renewed word 0.
    const uint32_t y = (word(i) & upper) | (word((i + 1) % N) & lower);
    state_[i] = word((i + M) % N) ^ (y >> 1) ^ ((y & 1u) ? K : 0u);
  }
  next_ = 0;
}

uint32_t RandomMT::RandomInt() {
  if (next_ >= N) Reload();
  uint32_t y = static_cast<uint32_t>(state_[next_++]);
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

int RandomMT::RandomRange(int lo, int hi) {
  // Computed in 64 bits because the width of the full int range does not fit in an int.
  const int64_t span = static_cast<int64_t>(hi) - lo + 1;
  if (span <= 0) return lo;  // an empty range
  // Read as signed, so the remainder may be negative: for 1 to 6, -8 % 6 is -2, and the result is
  // 1 + 2 = 3.
  const int64_t v = static_cast<int32_t>(RandomInt());
  return static_cast<int>(lo + std::llabs(v % span));
}

int RandomMT::RollDice(int face, int number_of_dice) {
  int sum = 0;
  for (int i = 0; i < number_of_dice; ++i) sum += RandomRange(1, face);
  return sum;
}

// The signed remainder is -1 for negative odd words, 1 for positive odd ones and 0 for even ones.
int RandomMT::HeadsOrTails() { return static_cast<int32_t>(RandomInt()) % 2; }

}  // namespace Kestrom
