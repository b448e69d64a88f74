#pragma once
// How a sprite without art is drawn: a rounded rectangle in a colour derived from its key, with
// the key's short name on it. The same key always gives the same colour.
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace eng {

class PlaceholderArt {
 public:
  // Radius of the rounded corners as a part of the shorter side.
  static constexpr float kCornerFraction = 0.18f;

  // An opaque, medium-bright colour picked by a hash of the key.
  static Color ColorFor(std::string_view key);
  // The key without the folders and the extension of a path-like key ("UI/Icons/coin.png" -> "coin").
  static std::string ShortName(std::string_view key);
  // Black or white, whichever reads better on `background`.
  static Color LabelColorOn(const Color& background);
};

}  // namespace eng
