/*
 * Maps paths and texture references to OpenGL textures, filling the map lazily from const methods.
 * Image and Get share one lookup that reads, decodes and uploads a file the first time its path is
 * asked for, and records failures as texture 0. Image answers with the map's own key, or null for
 * a failure, while Get answers with the white texture instead. The cache owns its textures and
 * deletes them in its destructor, which needs the GL context too.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/SvgFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {
namespace {

// Uploads rows given from the top so that texture coordinate (0, 0) is the picture's lower left.
GLuint Upload(int width, int height, const std::vector<std::uint8_t>& rgbaTopFirst, bool mipmaps) {
  // OpenGL takes the first row as the bottom one, so the rows are reversed: with a height of 3,
  // output row 0 comes from input row 2.
  std::vector<std::uint8_t> flipped(rgbaTopFirst.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(rgbaTopFirst.data() + static_cast<size_t>(height - 1 - y) * row, row, flipped.data() + y * row);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A mipmap filter needs the smaller levels to exist, so filter and generation depend on the same
  // flag.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

// A white rounded rectangle, its corner circles filling the outer quarter on each side.
std::vector<std::uint8_t> RoundedRect(int size) {
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
  const float side = static_cast<float>(size);
  const float r = side * 0.25f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float px0 = static_cast<float>(x) + 0.5f, py0 = static_cast<float>(y) + 0.5f;
      // The nearest point of the inner rectangle is the corner circle's centre in a corner and
      // straight inwards along an edge. For size 64 the radius is 16: pixel (0, 0) lies about 21.9
      // away and gets alpha 0, while pixel (32, 0) lies 15.5 away and gets 255. The half pixel
      // added below softens the edge.
      const float cx = std::clamp(px0, r, side - r), cy = std::clamp(py0, r, side - r);
      const float d = std::hypot(px0 - cx, py0 - cy);
      px[(static_cast<size_t>(y) * size + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(255.f * std::clamp(r - d + 0.5f, 0.f, 1.f)));
    }
  return px;
}

}  // namespace

TextureCache::TextureCache(std::function<std::filesystem::path()> contentFolder)
    : contentFolder_(std::move(contentFolder)) {
  white_ = Upload(1, 1, {255, 255, 255, 255}, false);
  rounded_ = Upload(64, 64, RoundedRect(64), false);
}

TextureCache::~TextureCache() {
  for (auto& [path, e] : files_)
    if (e.texture) glDeleteTextures(1, &e.texture);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &rounded_);
}

// The returned reference stays valid as the map grows, since unordered_map does not move its
// elements on a rehash.
const std::pair<const std::string, TextureCache::Entry>& TextureCache::Load(const std::string& path) const {
  auto it = files_.find(path);
  if (it != files_.end()) return *it;
  Entry e;
  std::filesystem::path file(path);
  // Only the file name is resolved. The map key stays the path as asked for.
  if (file.is_relative() && contentFolder_) file = contentFolder_() / file;
  try {
    const RgbaImage image = file.extension() == ".svg" ? SvgFile::Read(file) : PngFile::Read(file);
    e.texture = Upload(image.width, image.height, image.pixels, true);
  } catch (const ImageFileError& error) {
    Log::Warning("[TextureCache] {}; it is drawn as a placeholder", error.what());
  }
  // Failed files are stored as well, so they are neither read nor reported again.
  return *files_.emplace(path, e).first;
}

const std::string* TextureCache::Image(const std::string& path) const {
  if (path.empty()) return nullptr;
  const auto& [key, entry] = Load(path);
  return entry.texture ? &key : nullptr;
}

GLuint TextureCache::Get(const TextureRef& ref) const {
  switch (ref.kind) {
    case TextureKind::White:
    case TextureKind::Target:  // the renderer's own targets: not files
      return white_;
    case TextureKind::RoundedRect:
      return rounded_;
    case TextureKind::File: {
      if (!ref.path || ref.path->empty()) return white_;
      const GLuint t = Load(*ref.path).second.texture;
      return t ? t : white_;
    }
  }
  return white_;
}

}  // namespace eng
