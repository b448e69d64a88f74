#pragma once
// A random element of a list, drawn with the engine's random range.
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <vector>

namespace Kestrom {

struct CollectionExtension {
  // An empty list logs an error and gives a default value.
  template <class T>
  static T GetRandomPos(const std::vector<T>& list) {
    if (list.empty()) {
      eng::Log::Error("[CollectionExtension] GetRandomPos: 빈 목록입니다");
      return T{};
    }
    return list[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
  }
};

}  // namespace Kestrom
