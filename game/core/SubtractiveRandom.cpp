/*
 * Fills a 55-entry table from the seed, then makes each draw by subtracting two entries and
 * writing the difference back, so the order of calls decides the sequence. The ranged and
 * fractional forms each use up one draw, even for an empty range; a rejected range uses none.
 */
#include "game/core/SubtractiveRandom.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
  // The smallest int has no positive 32-bit counterpart, hence the substitute and the 64-bit
  // arithmetic.
  const std::int64_t magnitude =
      seed == std::numeric_limits<std::int32_t>::min() ? MBIG : std::llabs(static_cast<std::int64_t>(seed));
  std::int64_t mj = std::llabs(MSEED - magnitude) % MBIG;
  table_[55] = static_cast<std::int32_t>(mj);
  std::int64_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // Gives 21, 42, 8, ...: 21 and 55 share no factor, so slots 1 to 54 are each filled once. Slot
    // 0 stays unused.
    const int ii = (21 * i) % 55;
    table_[static_cast<std::size_t>(ii)] = static_cast<std::int32_t>(mk);
    mk = mj - mk;
    if (mk < 0) mk += MBIG;
    mj = table_[static_cast<std::size_t>(ii)];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      std::int64_t v = static_cast<std::int64_t>(table_[static_cast<std::size_t>(i)]) -
                       table_[static_cast<std::size_t>(1 + (i + 30) % 55)];
      if (v < 0) v += MBIG;
      table_[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(v);
    }
  }
}

std::int32_t SubtractiveRandom::Next() {
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  std::int64_t v =
      static_cast<std::int64_t>(table_[static_cast<std::size_t>(inext_)]) - table_[static_cast<std::size_t>(inextp_)];
  // Keeps the result at 2147483646 or less, so NextDouble stays below 1.
  if (v == MBIG) --v;
  if (v < 0) v += MBIG;
  table_[static_cast<std::size_t>(inext_)] = static_cast<std::int32_t>(v);
  return static_cast<std::int32_t>(v);
}

double SubtractiveRandom::NextDouble() { return Next() * (1.0 / MBIG); }

std::int32_t SubtractiveRandom::Next(std::int32_t minValue, std::int32_t maxValue) {
  if (maxValue < minValue)
    throw std::invalid_argument("SubtractiveRandom::Next: maxValue " + std::to_string(maxValue) +
                                " is below minValue " + std::to_string(minValue));
  // Widened first: the full int range spans 4294967295, too much for 32 bits.
  const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
  return static_cast<std::int32_t>(minValue +
                                   static_cast<std::int64_t>(std::trunc(NextDouble() * static_cast<double>(range))));
}

std::int32_t SubtractiveRandom::Next(std::int32_t maxValue) { return Next(0, maxValue); }
