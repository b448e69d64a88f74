#pragma once
// The window's font files as the font assets' glyph source: a character is held when the named
// face, or the default face it falls back to, has a glyph for it, so a dynamic font can add every
// glyph the window can draw.
#include "engine/render/FontLibrary.h"
#include "engine/ui/FontAsset.h"

#include <memory>

namespace eng {

class FontFileGlyphs final : public IFontFile {
 public:
  explicit FontFileGlyphs(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

  bool HasGlyph(char32_t codePoint, const std::string& font) const override {
    return codePoint >= 32 && fonts_->Find(codePoint, font).index != 0;
  }

 private:
  std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace eng
