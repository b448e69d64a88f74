#pragma once
// Reading SVG pictures as 8-bit RGBA pixels (librsvg), rasterised at the picture's own size: its
// width and height in pixels (the sprite's size, by the art files' convention), else its viewBox.
// Window builds only: the headless build decodes no images.
#include "engine/render/PngFile.h"

#include <filesystem>

namespace eng {

class SvgFile {
 public:
  // Pictures larger than this on either side are refused.
  static constexpr int kMaxSide = PngFile::kMaxSide;

  // Throws ImageFileError naming the file and what was wrong (missing, not valid SVG, no size,
  // too big).
  static RgbaImage Read(const std::filesystem::path& file);
};

}  // namespace eng
