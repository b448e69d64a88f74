#pragma once
// Dynamic fonts of world-space texts. A font asset (one per font name) holds the characters its
// glyph atlas has, starting with printable ASCII; missing characters are added at run time when
// the font file behind it has glyphs for them. The window installs its real font files; without
// a window every printable character counts as held (no controls, surrogates or noncharacters).
// Main thread only.
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class Engine;

class IFontFile {
 public:
  virtual ~IFontFile() = default;
  // Whether the font file (or the fallback it draws missing glyphs from) has a glyph for it.
  virtual bool HasGlyph(char32_t codePoint, const std::string& font) const = 0;
};

// The stand-in file without a window.
class PrintableFontFile final : public IFontFile {
 public:
  bool HasGlyph(char32_t codePoint, const std::string& font) const override;
};

class FontAsset {
 public:
  static constexpr char32_t kFirstPreloaded = 32;
  static constexpr char32_t kLastPreloaded = 126;

  FontAsset(std::string font, std::shared_ptr<const IFontFile> file);

  const std::string& Font() const { return font_; }
  bool HasCharacter(char32_t codePoint) const;
  // Adds, in one request, every character the font file holds. Returns true when all of them are
  // now in the asset; `missing` (when given) receives, in order and once each, those that are not.
  bool TryAddCharacters(std::u32string_view characters, std::u32string* missing = nullptr);
  std::size_t CharacterCount() const { return added_.size() + (kLastPreloaded - kFirstPreloaded + 1); }
  void SetFile(std::shared_ptr<const IFontFile> file) { file_ = std::move(file); }

 private:
  std::string font_;
  std::shared_ptr<const IFontFile> file_;
  std::set<char32_t> added_;
};

class FontAssets {
 public:
  explicit FontAssets(Engine&);

  // The running engine's font assets.
  static FontAssets& Get();

  // The asset of that font name (the empty name is the default font), made on first use.
  FontAsset& ForFont(const std::string& font);
  // Installs the font files of every asset, present and future; null restores the stand-in.
  void SetFontFile(std::shared_ptr<const IFontFile> file);
  const IFontFile& File() const { return *file_; }

 private:
  std::shared_ptr<const IFontFile> file_;
  std::map<std::string, std::unique_ptr<FontAsset>> assets_;
};

}  // namespace eng
