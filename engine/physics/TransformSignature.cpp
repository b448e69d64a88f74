/*
 * Walks from the transform towards the root, or up to `stop`, and mixes each instance id and
 * version into a hash that depends on their order.
 */
#include "engine/physics/TransformSignature.h"

#include "engine/core/Transform.h"

namespace eng::detail {

std::uint64_t TransformSignature(const Transform& t, const Transform* stop) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const Transform* p = &t; p && p != stop; p = p->Parent()) {
    const std::uint64_t v =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p->InstanceId())) << 32) | p->Version();
    h = (h ^ v) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  return h;
}

}  // namespace eng::detail
