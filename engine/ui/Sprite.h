#pragma once
// A sprite: a named picture (or a part of an atlas's texture) with its size in pixels, the pivot
// it is placed by and how many of its pixels make one world unit. Sprites are shared, immutable
// values: widgets hold them by shared pointer.
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace eng {

struct Sprite {
  std::string name;            // its key
  Vector2 size{100.f, 100.f};  // pixels
  Vector2 pivot{0.5f, 0.5f};   // normalised
  float pixelsPerUnit = 100.f;
  Vector4 border{0.f};       // left, bottom, right, top (pixels) for sliced drawing
  std::string texture;       // art file or atlas texture; empty for a generated placeholder
  bool placeholder = false;  // generated because no art exists for the key
  bool plain = false;        // a plain rectangle in the drawing colour: needs no art, has no label

  // Size in world units.
  Vector2 WorldSize() const { return size / pixelsPerUnit; }

  // A sprite checked for sense: throws std::invalid_argument naming the sprite for an empty
  // name, a size that is not positive or a pixels-per-unit value that is not positive.
  static std::shared_ptr<const Sprite> Make(std::string name, Vector2 size, Vector2 pivot = {0.5f, 0.5f},
                                            float pixelsPerUnit = 100.f, std::string texture = {});
  // The stand-in for a key without art: 100 x 100 pixels, centred, named after the key.
  static std::shared_ptr<const Sprite> Placeholder(std::string key);
  // A plain rectangle of 100 x 100 pixels, centred (a backdrop or a dimming tinted by its renderer).
  static std::shared_ptr<const Sprite> Plain(std::string name);
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng
