#pragma once
// The break animation of the shred asset: every time the shred is shown its pieces burst out
// from where they rest and fall for `duration` seconds of game time; then the shred hides
// itself, which hands it back to the scene's pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <vector>

class GroundShredAnimation : public eng::Component {
 public:
  float duration = 1.f;
  // Added to each piece's rest position over the animation, piece by piece (the last one
  // repeats for further pieces).
  std::vector<eng::Vector3> pieceTravel{{-1.2f, -1.5f, 0.f}, {1.2f, -1.5f, 0.f}, {0.f, -2.f, -0.6f}};

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<eng::Ref<eng::Transform>> pieces;
  std::vector<eng::Vector3> restPositions;
  eng::Tween animation;
};
