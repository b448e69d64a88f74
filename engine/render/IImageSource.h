#pragma once
// Tells the scene collector which image files can be drawn, so that an image that cannot be read
// is drawn as its placeholder. The windowed renderer answers from its texture cache.
#include <string>

namespace eng {

class IImageSource {
 public:
  virtual ~IImageSource() = default;
  // `path` as a sprite or material names it: absolute, or relative to the content folder.
  virtual bool HasImage(const std::string& path) const = 0;
};

// For building plans without a renderer: no image can be drawn, every sprite is a placeholder.
class NoImages final : public IImageSource {
 public:
  bool HasImage(const std::string&) const override { return false; }
};

}  // namespace eng
