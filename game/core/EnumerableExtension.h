#pragma once
// Random picks from a sequence, drawn from the engine's random source (seedable for tests).
#include "engine/core/Random.h"

#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

class EnumerableExtension {
 public:
  // The elements in a uniformly random order.
  template <class Sequence>
  static auto Shuffle(const Sequence& source) {
    using T = std::decay_t<decltype(*std::begin(source))>;
    std::vector<T> items(std::begin(source), std::end(source));
    for (size_t i = items.size(); i > 1; --i) {
      const auto j = static_cast<size_t>(eng::Random::Range(0, static_cast<int>(i)));
      std::swap(items[i - 1], items[j]);
    }
    return items;
  }

  // The first count elements of a shuffle (all of them when there are fewer).
  template <class Sequence>
  static auto PickRandom(const Sequence& source, int count) {
    auto items = Shuffle(source);
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) < items.size()) items.erase(items.begin() + count, items.end());
    return items;
  }

  // One element; std::invalid_argument for an empty sequence.
  template <class Sequence>
  static auto PickRandom(const Sequence& source) {
    auto items = PickRandom(source, 1);
    if (items.empty()) throw std::invalid_argument("PickRandom needs a sequence with at least one element");
    return items.front();
  }
};
