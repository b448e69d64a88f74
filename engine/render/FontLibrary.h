#pragma once
// Fonts through FreeType: the default face (from the font setting, else the system font that
// fontconfig finds for Latin and Hangul text), faces named by texts (a font file or a family that
// fontconfig knows; other names use the default), glyph metrics in design units and glyph bitmaps.
// Glyphs missing from a named face come from the default face, and those the default lacks too from
// another installed font that has them. Main thread only.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FontLibrary {
 public:
  // `setting`: a font file, a family name, or empty for the system's choice. Throws FontError
  // naming what was tried when no usable font is found.
  static std::shared_ptr<FontLibrary> Open(const std::string& setting);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  struct GlyphRef {
    FT_Face face = nullptr;
    unsigned index = 0;  // 0: the face's "missing glyph" box
  };
  GlyphRef Find(char32_t codePoint, const std::string& font);

  // Metrics for a font size (in any unit: the results are in the same unit).
  float Advance(char32_t codePoint, float size, const std::string& font);
  float LineHeight(float size, const std::string& font);
  float Ascent(float size, const std::string& font);

  struct Bitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;            // pixels from the pen point to the bitmap's left and top edges
    std::vector<std::uint8_t> alpha;  // rows from the top
  };
  // The glyph rasterised at `pixelSize` pixels per em (emboldened when `bold`).
  Bitmap Render(const GlyphRef& glyph, int pixelSize, bool bold);

  const std::string& DefaultFile() const { return defaultFile_; }
  // Whether the default face has Hangul syllables.
  bool CoversHangul() const;

 private:
  FontLibrary();
  FT_Face OpenFace(const std::string& file);
  FT_Face FaceNamed(const std::string& font);
  // An installed font's face that has the code point, for one that neither the text's font nor
  // the default has (a sign such as "✕"); null when no font has it. Looked up once per code point.
  FT_Face FallbackFor(char32_t codePoint);

  FT_Library library_ = nullptr;
  FT_Face default_ = nullptr;
  std::string defaultFile_;
  std::map<std::string, FT_Face> byFile_;
  std::map<std::string, FT_Face> byName_;            // null: the name has no face of its own
  std::unordered_map<std::uint64_t, int> advances_;  // design units by face slot and code point
  std::vector<FT_Face> slots_;
  std::unordered_map<char32_t, FT_Face> fallbacks_;
};

}  // namespace eng
