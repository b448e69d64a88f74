#pragma once
// A sprite by key: its size in pixels, pivot and the image file it comes from. A sprite whose
// file is missing is a placeholder of the same size, so that layout works before the art exists.
#include "engine/core/Math.h"

#include <filesystem>
#include <string>

namespace eng {

struct SpriteAsset {
  std::string key;
  int width = 0;
  int height = 0;
  Vector2 pivot{0, 0};  // pixels from the bottom-left corner
  float pixelsPerUnit = 100;
  std::filesystem::path path;  // absolute once registered; empty for a placeholder
  bool placeholder = true;     // set by the loader: no image file behind it
};

}  // namespace eng
