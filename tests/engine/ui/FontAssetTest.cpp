/*
 * Tests how a font asset gains characters from a font file, and which characters count as
 * available when no file is installed. ListedFontFile stands in for a real file: it holds a fixed
 * set and notes each character it is asked about, which shows what the asset looked up and what it
 * already had.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

class FontAssetTest : public testing_support::EngineTest {};

// A font file holding a few listed characters and recording what it was asked.
class ListedFontFile final : public eng::IFontFile {
 public:
  explicit ListedFontFile(std::u32string held) : held_(std::move(held)) {}
  bool HasGlyph(char32_t c, const std::string&) const override {
    // Noted before the lookup, so characters the file lacks are recorded too.
    asked.insert(c);
    return held_.find(c) != std::u32string::npos;
  }
  // Mutable because HasGlyph is const in the interface.
  mutable std::set<char32_t> asked;

 private:
  std::u32string held_;
};

TEST_F(FontAssetTest, MissingCharactersAreAddedWhenTheFileHoldsThem) {
  auto file = std::make_shared<ListedFontFile>(U"\u00e9\uac00");
  eng::FontAssets::Get().SetFontFile(file);
  auto& go = eng::GameObject::Create("Label");
  auto& text = go.AddComponent<eng::WorldText>();
  text.SetFont("Nanum");
  eng::FontAsset& font = text.GetFontAsset();
  // The same font name gives the same asset object, so characters added through one user are there
  // for the others.
  EXPECT_EQ(&font, &eng::FontAssets::Get().ForFont("Nanum"));
  EXPECT_NE(&font, &eng::FontAssets::Get().ForFont(""));

  EXPECT_TRUE(font.HasCharacter(U'A'));
  EXPECT_TRUE(font.HasCharacter(U' '));
  EXPECT_FALSE(font.HasCharacter(U'\u00e9'));
  std::u32string missing;
  // Preloaded characters are not asked for; a lacking one is reported once.
  EXPECT_FALSE(font.TryAddCharacters(U"A\u00e9\u4e00\uac00\u4e00", &missing));
  // U+4E00 occurs twice in the input but is listed once. The call returns false for it, yet the
  // two characters the file holds are still added.
  EXPECT_EQ(missing, U"\u4e00");
  EXPECT_EQ(file->asked, (std::set<char32_t>{U'\u00e9', U'\u4e00', U'\uac00'}));
  EXPECT_TRUE(font.HasCharacter(U'\u00e9'));
  EXPECT_TRUE(font.HasCharacter(U'\uac00'));
  EXPECT_FALSE(font.HasCharacter(U'\u4e00'));
  EXPECT_TRUE(font.TryAddCharacters(U"\u00e9x"));
  // Another file installed later serves the assets made before it.
  eng::FontAssets::Get().SetFontFile(std::make_shared<ListedFontFile>(U"\u4e00"));
  // The asset was made under the first file, so it must use the file installed at the time of the
  // call.
  EXPECT_TRUE(font.TryAddCharacters(U"\u4e00"));
}

TEST_F(FontAssetTest, WithoutAWindowEveryPrintableCharacterIsHeld) {
  eng::FontAssets::Get().SetFontFile(nullptr);
  const eng::IFontFile& file = eng::FontAssets::Get().File();
  for (char32_t c : {U'\u00e9', U'\uac00', U'\U0001F600'}) EXPECT_TRUE(file.HasGlyph(c, "")) << static_cast<int>(c);
  // Control characters, a surrogate, a noncharacter and a value past U+10FFFF are refused. The
  // surrogate and the last value need a cast because C++ allows no character literal for them.
  for (char32_t c : {U'\n', U'\x1f', U'\x7f', U'\x85', char32_t{0xD800}, U'\uFFFF', char32_t{0x110000}})
    EXPECT_FALSE(file.HasGlyph(c, "")) << static_cast<int>(c);
}

}  // namespace
