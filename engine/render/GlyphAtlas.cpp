/*
 * Turns requested characters into rectangles inside shared GL textures and keeps the results in a
 * map for later requests. Get resolves the font, looks up the key and, on a miss, renders the
 * bitmap, asks Place for room and uploads the texels. Failing to find room sets full_, which stops
 * further additions until BeginFrame empties the atlas, so textures already handed out stay valid
 * for the rest of that frame.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

namespace eng {

GlyphAtlas::GlyphAtlas(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

GlyphAtlas::~GlyphAtlas() { Clear(); }

void GlyphAtlas::Clear() {
  for (Page& p : pages_) glDeleteTextures(1, &p.texture);
  pages_.clear();
  glyphs_.clear();
}

void GlyphAtlas::BeginFrame() {
  if (full_) Clear();
  full_ = false;
}

// Shelf packing on the newest page: glyphs go left to right, and a shelf is as tall as its tallest
// padded glyph. On a fresh page a 10 by 12 glyph lands at (1, 1) and leaves the cursor at x = 12
// with a shelf of 14.
bool GlyphAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
  constexpr int kPad = 1;
  if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
  auto fits = [&](Page& p) {
    if (p.x + w + 2 * kPad > kPageSize) {  // next shelf
      p.y += p.shelf;
      p.x = 0;
      p.shelf = 0;
    }
    if (p.y + h + 2 * kPad > kPageSize) return false;
    x = p.x + kPad;
    y = p.y + kPad;
    p.x += w + 2 * kPad;
    p.shelf = std::max(p.shelf, h + 2 * kPad);
    return true;
  };
  if (!pages_.empty() && fits(pages_.back())) {
    page = &pages_.back();
    return true;
  }
  if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
  Page p;
  glGenTextures(1, &p.texture);
  glBindTexture(GL_TEXTURE_2D, p.texture);
  // Zeroed texels make the padding transparent, so linear filtering at a glyph's edge does not
  // pick up undefined contents.
  const std::vector<std::uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  pages_.push_back(p);
  page = &pages_.back();
  return fits(*page);
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codePoint, const std::string& font, int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const FontLibrary::GlyphRef ref = fonts_->Find(codePoint, font);
  // Keyed by the resolved face, so two font names that lead to the same face share one entry.
  const auto key = std::make_tuple(ref.face, ref.index, pixelSize, bold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  if (full_) return none_;

  const FontLibrary::Bitmap bitmap = fonts_->Render(ref, pixelSize, bold);
  Glyph g;
  g.width = bitmap.width;
  g.height = bitmap.height;
  g.left = bitmap.left;
  g.top = bitmap.top;
  if (bitmap.width > 0 && bitmap.height > 0) {
    Page* page = nullptr;
    int x = 0, y = 0;
    if (!Place(bitmap.width, bitmap.height, page, x, y)) {
      // Nothing is cached for this glyph, so it is tried again once the atlas has been emptied.
      full_ = true;
      return none_;
    }
    // White texels with the coverage as alpha, the bitmap's bottom row first.
    std::vector<std::uint8_t> texels(static_cast<size_t>(bitmap.width) * bitmap.height * 4, 255);
    for (int row = 0; row < bitmap.height; ++row)
      for (int col = 0; col < bitmap.width; ++col)
        texels[(static_cast<size_t>(row) * bitmap.width + col) * 4 + 3] =
            bitmap.alpha[static_cast<size_t>(bitmap.height - 1 - row) * bitmap.width + col];
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    g.texture = page->texture;
    g.uv0 = Vector2(static_cast<float>(x), static_cast<float>(y)) / static_cast<float>(kPageSize);
    g.uv1 = Vector2(static_cast<float>(x + bitmap.width), static_cast<float>(y + bitmap.height)) /
            static_cast<float>(kPageSize);
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace eng
