#pragma once
// Reading and writing PNG files as 8-bit RGBA pixels (libpng).
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace eng {

// A picture: rows from the top, four bytes (red, green, blue, alpha) per pixel.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

class ImageFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PngFile {
 public:
  // Pictures larger than this on either side are refused.
  static constexpr int kMaxSide = 8192;

  // Throws ImageFileError naming the file and what was wrong (missing, not a PNG, damaged, too big).
  static RgbaImage Read(const std::filesystem::path& file);
  // Writes atomically (a temporary file renamed into place). Throws ImageFileError naming the
  // file, also for a picture whose size does not match its pixels.
  static void Write(const std::filesystem::path& file, const RgbaImage& image);
};

}  // namespace eng
