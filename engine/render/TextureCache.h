#pragma once
// OpenGL textures of image files (PNG, and SVG rasterised at the picture's own pixel size, which is
// its sprite's; each file loaded on first use and kept), plus a plain white texture and the rounded
// rectangle of placeholders. A file that cannot be read is reported once and counts as having no
// image (its sprite keeps its placeholder). Needs the window's GL context to be current.
#include "engine/render/IImageSource.h"
#include "engine/render/RenderPlan.h"

#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

namespace eng {

class TextureCache final : public IImageSource {
 public:
  // `contentFolder` gives the folder relative paths are taken from.
  explicit TextureCache(std::function<std::filesystem::path()> contentFolder);
  ~TextureCache() override;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const std::string* Image(const std::string& path) const override;
  // The texture for a reference: a file that cannot be read gives the white texture.
  GLuint Get(const TextureRef& ref) const;
  GLuint White() const { return white_; }
  // Image files looked up so far (each read and decoded once), those that could not be read included.
  size_t LoadedFiles() const { return files_.size(); }

 private:
  struct Entry {
    GLuint texture = 0;
  };
  // The file's entry in `files_` (whose keys are the paths render plans point to).
  const std::pair<const std::string, Entry>& Load(const std::string& path) const;

  std::function<std::filesystem::path()> contentFolder_;
  mutable std::unordered_map<std::string, Entry> files_;
  GLuint white_ = 0;
  GLuint rounded_ = 0;
};

}  // namespace eng
