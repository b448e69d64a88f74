/*
 * Converts between PNG files and tightly packed RGBA bytes with libpng's simplified API. Each call
 * works on a png_image of its own, so the two methods share no state. Failures reported by libpng
 * come out as ImageFileError, after png_image_free has released what the library still held.
 */
#include "engine/render/PngFile.h"

#include <fmt/format.h>
#include <png.h>

#include <cstring>
#include <system_error>

namespace eng {

RgbaImage PngFile::Read(const std::filesystem::path& file) {
  png_image image;
  // libpng requires the struct to be zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    const std::string why = image.message;
    png_image_free(&image);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
      throw ImageFileError(fmt::format("Image \"{}\" does not exist", file.string()));
    throw ImageFileError(fmt::format("Image \"{}\" is not a readable PNG file: {}", file.string(), why));
  }
  // Checked on the header alone, before the pixels get memory: the largest picture let through
  // takes 8192 * 8192 * 4 bytes, 256 MiB.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    throw ImageFileError(fmt::format("Image \"{}\" is {} x {} pixels; up to {} on a side are drawn", file.string(),
                                     image.width, image.height, kMaxSide));
  }
  // Must precede PNG_IMAGE_SIZE, which takes the channel count from the format: 4 bytes per pixel
  // here.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    const std::string why = image.message;
    png_image_free(&image);
    throw ImageFileError(fmt::format("Image \"{}\" is damaged: {}", file.string(), why));
  }
  return out;
}

void PngFile::Write(const std::filesystem::path& file, const RgbaImage& image) {
  // libpng is given no buffer length, so a short vector would be read past its end; 2 x 2 needs
  // exactly 16 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    throw ImageFileError(fmt::format(
        "Cannot write \"{}\": a {} x {} picture needs {} bytes, it has {}", file.string(), image.width, image.height,
        static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4, image.pixels.size()));
  // Kept in the target's folder, so the rename moves nothing between folders and an existing
  // picture stays whole until then.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, temporary.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    const std::string why = png.message;
    png_image_free(&png);
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    throw ImageFileError(fmt::format("Cannot write \"{}\": {}", file.string(), why));
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    throw ImageFileError(fmt::format("Cannot write \"{}\": {}", file.string(), ec.message()));
  }
}

}  // namespace eng
