/*
 * Decides which characters a font can show. An asset answers from the preloaded range and its
 * added set, and asks the font file only when a missing character is requested. FontAssets keeps
 * one asset per name and hands them all the same file object.
 */
#include "engine/ui/FontAsset.h"

#include "engine/core/Engine.h"

namespace eng {

bool PrintableFontFile::HasGlyph(char32_t c, const std::string&) const {
  if (c < 32 || (c >= 127 && c < 160)) return false;                         // control characters
  if (c >= 0xD800 && c <= 0xDFFF) return false;                              // surrogates are no characters
  // The mask drops the plane and the lowest bit, so 0x1FFFE and 0x1FFFF both give 0xFFFE and are
  // refused.
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return false;  // noncharacters
  return c <= 0x10FFFF;
}

FontAsset::FontAsset(std::string font, std::shared_ptr<const IFontFile> file)
    : font_(std::move(font)), file_(std::move(file)) {}

bool FontAsset::HasCharacter(char32_t c) const {
  return (c >= kFirstPreloaded && c <= kLastPreloaded) || added_.contains(c);
}

bool FontAsset::TryAddCharacters(std::u32string_view characters, std::u32string* missing) {
  bool all = true;
  for (char32_t c : characters) {
    if (HasCharacter(c)) continue;
    if (file_ && file_->HasGlyph(c, font_)) {
      added_.insert(c);
      continue;
    }
    all = false;
    if (missing && missing->find(c) == std::u32string::npos) missing->push_back(c);
  }
  return all;
}

FontAssets::FontAssets(Engine&) : file_(std::make_shared<PrintableFontFile>()) {}

FontAssets& FontAssets::Get() { return Engine::Get().Service<FontAssets>(); }

FontAsset& FontAssets::ForFont(const std::string& font) {
  auto it = assets_.find(font);
  if (it == assets_.end()) it = assets_.emplace(font, std::make_unique<FontAsset>(font, file_)).first;
  return *it->second;
}

void FontAssets::SetFontFile(std::shared_ptr<const IFontFile> file) {
  file_ = file ? std::move(file) : std::make_shared<PrintableFontFile>();
  // Characters already added stay in each asset, even if the new file lacks them.
  for (auto& [name, asset] : assets_) asset->SetFile(file_);
}

}  // namespace eng
