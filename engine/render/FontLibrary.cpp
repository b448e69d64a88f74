/*
 * Finds font files through fontconfig, opens them with FreeType and answers for glyphs, metrics
 * and bitmaps. Open picks the default face, which the other calls rely on as their last resort.
 * Find leads from a character to a face and glyph index, which Advance measures and Render
 * rasterises. Lookups by file, name and character are cached together with their failures, so a
 * missing font is searched for once. The faces belong to the by-file map; the other tables only
 * borrow them.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"

#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace eng {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for the negative values that
// non-ASCII bytes can have as plain char.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The file of the best fontconfig match for `pattern`; with `family`, only a match of that family.
std::string Match(const std::string& pattern, const std::string& family) {
  if (!FcInit()) return {};
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!p) return {};
  // Fontconfig needs both substitutions done on the pattern before FcFontMatch.
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, p, &result);
  std::string file;
  if (m) {
    // FcFontMatch returns the nearest font even when the requested family is not installed, so the
    // name has to be compared. A font may list several family names, and any one of them will do.
    bool familyOk = family.empty();
    FcChar8* value = nullptr;
    for (int i = 0; !familyOk && FcPatternGetString(m, FC_FAMILY, i, &value) == FcResultMatch; ++i)
      familyOk = Lower(reinterpret_cast<const char*>(value)) == Lower(family);
    if (familyOk && FcPatternGetString(m, FC_FILE, 0, &value) == FcResultMatch)
      file = reinterpret_cast<const char*>(value);
    // The strings read above belong to the matched pattern, so the path is copied into `file`
    // before this.
    FcPatternDestroy(m);
  }
  FcPatternDestroy(p);
  return file;
}

// FreeType reserves glyph index 0 for the missing glyph. A null face covers nothing.
bool Covers(FT_Face face, char32_t cp) { return face && FT_Get_Char_Index(face, cp) != 0; }

// The file of the best fontconfig match among the fonts that have the code point, or "".
std::string MatchCovering(char32_t codePoint) {
  if (!FcInit()) return {};
  FcPattern* p = FcPatternCreate();
  FcCharSet* set = FcCharSetCreate();
  std::string file;
  // The pattern takes its own reference to the set, so both are released separately below. The set
  // only steers the match: the font returned may still lack the character, which is why
  // FallbackFor checks it again.
  if (p && set && FcCharSetAddChar(set, codePoint) && FcPatternAddCharSet(p, FC_CHARSET, set)) {
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    if (FcPattern* m = FcFontMatch(nullptr, p, &result)) {
      FcChar8* value = nullptr;
      if (FcPatternGetString(m, FC_FILE, 0, &value) == FcResultMatch) file = reinterpret_cast<const char*>(value);
      FcPatternDestroy(m);
    }
  }
  if (set) FcCharSetDestroy(set);
  if (p) FcPatternDestroy(p);
  return file;
}

}  // namespace

FontLibrary::FontLibrary() {
  if (FT_Init_FreeType(&library_)) throw FontError("FreeType could not start");
}

// Fontconfig's configuration and caches are the process's, not this library's: other users of
// fontconfig in the process (the SVG renderer's text) may still hold its objects, and finishing
// it under them fails its own assertions at exit. They stay reachable until the process ends.
FontLibrary::~FontLibrary() {
  // Faces go before the library that created them. Failed files are kept as null entries and
  // skipped.
  for (auto& [file, face] : byFile_)
    if (face) FT_Done_Face(face);
  if (library_) FT_Done_FreeType(library_);
}

// A file that cannot be used is remembered as null and not tried again. Bitmap-only fonts are
// refused because the metrics here divide by units_per_EM, which is meaningful only for scalable
// faces.
FT_Face FontLibrary::OpenFace(const std::string& file) {
  if (auto it = byFile_.find(file); it != byFile_.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(library_, file.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
    if (face) FT_Done_Face(face);
    face = nullptr;
  }
  byFile_[file] = face;
  // Faces are only ever appended here, so a face's position is a stable id for Advance's cache
  // key.
  if (face) slots_.push_back(face);
  return face;
}

// An explicit setting is a file path or a family name and must work, or FontError is thrown; it
// needs to cover only 'A'. Without a setting, the candidates are tried in order and must also
// cover Hangul, until the last generic one.
std::shared_ptr<FontLibrary> FontLibrary::Open(const std::string& setting) {
  std::shared_ptr<FontLibrary> lib(new FontLibrary());
  std::vector<std::string> tried;
  auto use = [&](const std::string& file, bool needHangul) {
    if (file.empty()) return false;
    FT_Face face = lib->OpenFace(file);
    tried.push_back(file);
    if (!face || !Covers(face, U'A') || (needHangul && !Covers(face, U'\uAC00'))) return false;
    lib->default_ = face;
    lib->defaultFile_ = file;
    return true;
  };
  if (!setting.empty()) {
    std::error_code ec;
    const bool isFile = std::filesystem::is_regular_file(setting, ec);
    if (!use(isFile ? setting : Match(setting, setting), false))
      throw FontError("The font \"" + setting + "\" was not found or cannot be read");
    return lib;
  }
  // No family is demanded here, so a substitute that fontconfig offers for a name is accepted as
  // long as it covers 'A' and Hangul.
  for (const char* pattern : {"NanumGothic", "NanumBarunGothic", "sans-serif:lang=ko"})
    if (use(Match(pattern, {}), true)) return lib;
  if (use(Match("sans-serif", {}), false)) {
    Log::Warning("[FontLibrary] No font with Hangul was found; Korean texts show empty boxes ({})", lib->defaultFile_);
    return lib;
  }
  std::string list;
  for (const auto& t : tried) list += (list.empty() ? "" : ", ") + t;
  throw FontError("No usable font was found (tried: " + (list.empty() ? std::string("nothing") : list) + ")");
}

// Looks at the default face only; FallbackFor may still find Hangul in another font.
bool FontLibrary::CoversHangul() const { return Covers(default_, U'\uAC00'); }

// Accepts a file path or a family name. A failure is stored as null, so the warning appears once
// per name and later calls go straight to the default face.
FT_Face FontLibrary::FaceNamed(const std::string& font) {
  if (font.empty()) return default_;
  auto it = byName_.find(font);
  if (it == byName_.end()) {
    std::error_code ec;
    const std::string file = std::filesystem::is_regular_file(font, ec) ? font : Match(font, font);
    FT_Face face = file.empty() ? nullptr : OpenFace(file);
    if (!face) Log::Warning("[FontLibrary] Font \"{}\" is not installed; texts in it use {}", font, defaultFile_);
    it = byName_.emplace(font, face).first;
  }
  return it->second ? it->second : default_;
}

// The order is the named face, the default face, then any installed font with the character. Index
// 0 in the result means none has it, which FontFileGlyphs tests for, and rendering it draws the
// face's missing-glyph shape.
FontLibrary::GlyphRef FontLibrary::Find(char32_t codePoint, const std::string& font) {
  FT_Face face = FaceNamed(font);
  if (unsigned i = FT_Get_Char_Index(face, codePoint)) return {face, i};
  if (face != default_)
    if (unsigned i = FT_Get_Char_Index(default_, codePoint)) return {default_, i};
  if (FT_Face other = FallbackFor(codePoint)) return {other, FT_Get_Char_Index(other, codePoint)};
  return {face, 0};
}

FT_Face FontLibrary::FallbackFor(char32_t codePoint) {
  // Checked with find rather than by value, because a stored null means the search already failed.
  if (auto it = fallbacks_.find(codePoint); it != fallbacks_.end()) return it->second;
  FT_Face face = nullptr;
  if (const std::string file = MatchCovering(codePoint); !file.empty())
    if (FT_Face f = OpenFace(file); Covers(f, codePoint)) face = f;
  fallbacks_.emplace(codePoint, face);
  return face;
}

float FontLibrary::Advance(char32_t codePoint, float size, const std::string& font) {
  const GlyphRef g = Find(codePoint, font);
  const auto slot = static_cast<std::uint64_t>(std::find(slots_.begin(), slots_.end(), g.face) - slots_.begin());
  // The face's slot fills the upper 32 bits and the glyph index the lower, so equal indices in
  // different faces do not collide.
  const std::uint64_t key = (slot << 32) | g.index;
  auto it = advances_.find(key);
  if (it == advances_.end()) {
    FT_Fixed advance = 0;
    // The advance is cached in unscaled font units, so one entry serves every size: 600 units of
    // 1000 at size 20 give 12. If FreeType cannot tell, half an em stands in.
    if (FT_Get_Advance(g.face, g.index, FT_LOAD_NO_SCALE, &advance) != 0) advance = g.face->units_per_EM / 2;
    it = advances_.emplace(key, static_cast<int>(advance)).first;
  }
  return static_cast<float>(it->second) * size / static_cast<float>(g.face->units_per_EM);
}

float FontLibrary::LineHeight(float size, const std::string& font) {
  FT_Face face = FaceNamed(font);
  return static_cast<float>(face->height) * size / static_cast<float>(face->units_per_EM);
}

// The descender is negative below the baseline. With ascender 800, descender -200, height 1200 and
// 1000 units per em, the gap is 200 and the ascent at size 20 is 900 * 20 / 1000 = 18, within a
// line height of 24.
float FontLibrary::Ascent(float size, const std::string& font) {
  FT_Face face = FaceNamed(font);
  // The ascender, with half of the line gap above it, so that glyphs sit in the middle of a line.
  const float gap = static_cast<float>(face->height - (face->ascender - face->descender));
  return (static_cast<float>(face->ascender) + 0.5f * gap) * size / static_cast<float>(face->units_per_EM);
}

// Any failure returns an empty bitmap. The face's glyph slot is overwritten by the next load, so
// the pixels are copied out.
FontLibrary::Bitmap FontLibrary::Render(const GlyphRef& glyph, int pixelSize, bool bold) {
  Bitmap out;
  FT_Face face = glyph.face;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
  if (FT_Load_Glyph(face, glyph.index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return out;
  FT_GlyphSlot slot = face->glyph;
  // The strength is in 1/64 pixel, a 24th of the size: 48 pixels give 128, or 2 pixels. It must
  // precede rendering, which replaces the outline with a bitmap.
  if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, pixelSize * 64 / 24);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& b = slot->bitmap;
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY) return out;
  out.width = static_cast<int>(b.width);
  out.height = static_cast<int>(b.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.alpha.resize(static_cast<size_t>(out.width) * out.height);
  // Source rows lie `pitch` bytes apart, which can exceed the width, so they are copied one by one
  // into a tightly packed buffer.
  for (int y = 0; y < out.height; ++y)
    std::copy_n(b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch, out.width,
                out.alpha.data() + static_cast<size_t>(y) * out.width);
  return out;
}

}  // namespace eng
