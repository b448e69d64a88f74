#pragma once
// Helpers of the dice: splitting a die's object into its render part and its physics part, and a
// colour per face.
#include "engine/core/Math.h"

#include <array>

namespace eng {
class GameObject;
}

namespace Valtrune {

class DiceUtility {
 public:
  DiceUtility() = delete;

  static constexpr std::array<eng::Color, 6> FaceColors{{
      {1.f, 0.f, 0.f, 1.f},
      {0.f, 1.f, 0.f, 1.f},
      {0.f, 0.f, 1.f, 1.f},
      {1.f, 0.92156863f, 0.015686275f, 1.f},
      {0.f, 1.f, 1.f, 1.f},
      {1.f, 0.f, 1.f, 1.f},
  }};

  // Destroys at once every mesh filter and mesh renderer of the object.
  static void DestroyRenderComponents(eng::GameObject& object);
  // Destroys at once every component of the object but its transform, mesh filters and mesh renderers.
  static void DestroyNonRenderComponents(eng::GameObject& object);
  // FaceColors[faceValue mod 6] (a negative value counts from the end).
  static eng::Color GetColor(int faceValue);
};

}  // namespace Valtrune
