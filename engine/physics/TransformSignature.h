#pragma once
// A number that changes whenever a transform or any of its parents (up to `stop`, exclusive)
// changes its local pose or is re-parented. Internal to the physics layer.
#include <cstdint>

namespace eng {
class Transform;
}

namespace eng::detail {

std::uint64_t TransformSignature(const Transform& t, const Transform* stop = nullptr);

}  // namespace eng::detail
