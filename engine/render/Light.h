#pragma once
// A directional light: shines along its object's forward axis with a colour and an intensity.
// Meshes are lit by every enabled light plus the ambient light of RenderSettings; a scene without
// any light is lit by RenderSettings' default light.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Light : public Component {
 public:
  ENG_CLONEABLE(Light)
  Light() = default;
  Light(const Light&) = default;

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float Intensity() const { return intensity_; }
  // Throws std::invalid_argument for a negative or non-finite intensity.
  void SetIntensity(float intensity);

  // The direction the light travels in world space (unit length).
  Vector3 Direction() const;

 private:
  Color color_ = Color::White();
  float intensity_ = 1.f;
};

}  // namespace eng
