#pragma once
// Tells the scene collector which image files can be drawn, so that an image that cannot be read
// is drawn as its placeholder. The windowed renderer answers from its texture cache.
#include <string>

namespace eng {

class IImageSource {
 public:
  virtual ~IImageSource() = default;
  // `path` as a sprite or material names it: absolute, or relative to the content folder. The
  // source's own copy of the path when its image can be drawn (it stays valid and in place as long
  // as the source lives: render plans refer to images by it), or null.
  virtual const std::string* Image(const std::string& path) const = 0;
  bool HasImage(const std::string& path) const { return Image(path) != nullptr; }
};

// For building plans without a renderer: no image can be drawn, every sprite is a placeholder.
class NoImages final : public IImageSource {
 public:
  const std::string* Image(const std::string&) const override { return nullptr; }
};

}  // namespace eng
