#pragma once
// Scene-wide drawing settings (a per-engine service): the ambient light, the colour a camera with
// the Skybox clear flag clears to, and the light used when a scene has none.
#include "engine/core/Math.h"

namespace eng {

class Engine;

class RenderSettings {
 public:
  explicit RenderSettings(Engine&) {}

  // The running engine's settings.
  static RenderSettings& Get();

  const Color& AmbientLight() const { return ambient_; }
  void SetAmbientLight(const Color& c) { ambient_ = c; }
  const Color& SkyColor() const { return sky_; }
  void SetSkyColor(const Color& c) { sky_ = c; }
  // Direction (normalised on use) and colour of the light of a scene without lights.
  const Vector3& DefaultLightDirection() const { return defaultDirection_; }
  void SetDefaultLightDirection(const Vector3& d) { defaultDirection_ = d; }
  const Color& DefaultLightColor() const { return defaultColor_; }
  void SetDefaultLightColor(const Color& c) { defaultColor_ = c; }

 private:
  Color ambient_{0.42f, 0.43f, 0.47f, 1.f};
  Color sky_{0.54f, 0.68f, 0.84f, 1.f};
  Vector3 defaultDirection_{0.3f, -0.8f, 0.5f};
  Color defaultColor_{0.75f, 0.74f, 0.7f, 1.f};
};

}  // namespace eng
