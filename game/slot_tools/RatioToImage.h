#pragma once
// One row of an aspect-ratio table: at this screen ratio (width / height) an image has this
// uniform local scale, local position and sprite.
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

#include <utility>

namespace Kestrom {

class RatioToImage {
 public:
  RatioToImage() = default;
  RatioToImage(float ratio_, float lScale_, eng::Vector3 lPosition_, eng::SpritePtr sprite_)
      : ratio(ratio_), lScale(lScale_), lPosition(lPosition_), sprite(std::move(sprite_)) {}
  RatioToImage(float ratio_, eng::SpritePtr sprite_) : ratio(ratio_), sprite(std::move(sprite_)) {}

  float ratio = 0;
  float lScale = 1;
  eng::Vector3 lPosition{0.f};
  eng::SpritePtr sprite;

  // Same sprite object, exactly the same ratio and scale, positions closer than 1e-5.
  bool IsEqual(const RatioToImage* rTI) const {
    if (!rTI) return false;
    const eng::Vector3 d = lPosition - rTI->lPosition;
    return sprite == rTI->sprite && ratio == rTI->ratio && lScale == rTI->lScale &&
           d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
  }
};

}  // namespace Kestrom
