/*
 * Checks a light's intensity and derives its world direction from the object's transform.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace eng {

void Light::SetIntensity(float intensity) {
  // The negated comparison also refuses NaN, which fails every ordering test.
  if (!(intensity >= 0.f) || !std::isfinite(intensity))
    throw std::invalid_argument(
        fmt::format("Light::SetIntensity: intensity must be finite and not negative, got {}", intensity));
  intensity_ = intensity;
}

Vector3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

}  // namespace eng
