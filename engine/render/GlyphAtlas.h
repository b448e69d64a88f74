#pragma once
// Rasterised glyphs packed into texture pages (white with the glyph's coverage as alpha), by
// face, glyph, pixel size and weight. When every page is full the atlas starts over at the next
// frame. Needs the window's GL context to be current.
#include "engine/core/Math.h"
#include "engine/render/FontLibrary.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace eng {

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 4;
  static constexpr int kMaxPixelSize = 256;

  explicit GlyphAtlas(std::shared_ptr<FontLibrary> fonts);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  struct Glyph {
    GLuint texture = 0;  // 0: nothing to draw (a blank glyph, or no room this frame)
    int width = 0, height = 0, left = 0, top = 0;
    Vector2 uv0{0.f}, uv1{0.f};  // lower-left and upper-right texture coordinates
  };
  // `pixelSize` is clamped to 1..kMaxPixelSize.
  const Glyph& Get(char32_t codePoint, const std::string& font, int pixelSize, bool bold);
  // Starts the frame: empties the atlas if it ran full during the last one.
  void BeginFrame();

 private:
  struct Page {
    GLuint texture = 0;
    int x = 0, y = 0, shelf = 0;  // the packing cursor and the current shelf's height
  };
  bool Place(int w, int h, Page*& page, int& x, int& y);
  void Clear();

  std::shared_ptr<FontLibrary> fonts_;
  std::vector<Page> pages_;
  std::map<std::tuple<FT_Face, unsigned, int, bool>, Glyph> glyphs_;
  bool full_ = false;
  Glyph none_;
};

}  // namespace eng
