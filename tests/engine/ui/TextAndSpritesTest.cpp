/*
 * Checks rich-text parsing, text measuring, the sprite and atlas registry, and polled input.
 * Parsing is pure: markup goes in, a list of runs comes out, and Describe flattens it to one
 * string for comparison. The other tests work through shared objects reached by Get, so what one
 * step registers or installs is seen by the steps after it, and their order matters. Input is
 * injected into the event system first and becomes visible to the polling calls after a frame has
 * run.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
using eng::Color;
using eng::RichText;

class TextAndSpritesTest : public testing_support::EngineTest {};

// Runs written compactly: "text|size|voffset" or "[sprite]|size|voffset", "!" marks red runs.
std::string Describe(const std::vector<eng::RichTextRun>& runs) {
  // The size is cut to a whole number and the offset to its first three characters, so 0.5,
  // printed as 0.500000, becomes "0.5". A negative offset would lose its digits: -0.5 gives "-0.".
  // The marks follow in a fixed order, red before bold.
  std::string out;
  for (const auto& r : runs) {
    if (!out.empty()) out += " / ";
    out += r.IsSprite() ? "[" + r.sprite + "]" : r.text;
    out += "|" + std::to_string(static_cast<int>(r.size)) + "|" + std::to_string(r.voffset).substr(0, 3);
    if (r.color == Color::Red()) out += "!";
    if (r.bold) out += "b";
  }
  return out;
}

TEST_F(TextAndSpritesTest, RichTextTagsTheGameUses) {
  // The base is white at size 20, so 150% gives 30 and +5 gives 25. A closing tag returns to the
  // enclosing value, which is why C is red again after the green B. Unknown tags and colours that
  // cannot be read stay in the text as typed, while a closing tag without a matching opener is
  // dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"<size=36><voffset=0.5><sprite name=Item_Coin></voffset></size> 1.5K", "[Item_Coin]|36|0.5 /  1.5K|20|0.0"},
      {"<color=#FF0000>Red</color> plain", "Red|20|0.0! /  plain|20|0.0"},
      {"<color=red>A<color=#00FF00>B</color>C</color>", "A|20|0.0! / B|20|0.0 / C|20|0.0!"},
      {"<sprite name=\"Item_Dice\">+2", "[Item_Dice]|20|0.0 / +2|20|0.0"},
      {"<sprite=3>", "[3]|20|0.0"},
      {"<size=150%>big</size><size=+5>more</size>", "big|30|0.0 / more|25|0.0"},
      {"<b>bold</b>", "bold|20|0.0b"},
      {"a < b <unknown> c", "a < b <unknown> c|20|0.0"},
      {"<color=nope>x</color>", "<color=nope>x|20|0.0"},
      {"</size>stray closer", "stray closer|20|0.0"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(Describe(RichText::Parse(text, Color::White(), 20)), expected) << text;
  // The sprite leaves no character behind, but the space in front of it stays.
  EXPECT_EQ(RichText::StripTags("<color=red>골드</color> <sprite=1>+5"), "골드 +5");
  // Counts characters, not bytes, and a sprite as one: two Hangul syllables plus the sprite make
  // 3.
  EXPECT_EQ(RichText::VisibleLength("<color=red>골드</color><sprite=1>"), 3);
}

TEST_F(TextAndSpritesTest, TextMeasuresWithTheInstalledMetric) {
  eng::RectTransform& rt = eng::RectTransform::Create("Label");
  auto& text = rt.GetGameObject().AddComponent<eng::Text>();
  text.SetFontSize(10);
  text.SetText("abcdefghij");                                       // one word wider than the box breaks between glyphs
  // At font size 10 a glyph advances 5 and a line is 12 high. Six glyphs take 30 of the 32
  // available and a seventh would need 35, so the word breaks into two lines, 24 high.
  EXPECT_EQ(text.PreferredSizeForWidth(32), eng::Vector2(30, 24));  // 6 + 4 glyphs
  text.SetText("one\ntwo three");
  // The longer line has nine glyphs, the space included: 9 x 5 = 45.
  EXPECT_EQ(text.PreferredSize(), eng::Vector2(45, 24));

  // One full font size per glyph and per line, twice the advance used so far, so a result shows at
  // once which metric produced it.
  struct Wide : eng::ITextMeasurer {
    float Advance(char32_t, float size, const std::string&) const override { return size; }
    float SpriteAdvance(const std::string&, float size) const override { return size; }
    float LineHeight(float size, const std::string&) const override { return size; }
  };
  eng::TextMetrics::Get().SetMeasurer(std::make_shared<Wide>());
  // The text has not been touched since the last measurement, so a size remembered from the old
  // metric would still say 45 x 24 here. The new one gives 9 x 10 by 2 x 10.
  EXPECT_EQ(text.PreferredSize(), eng::Vector2(90, 20));
  // Null brings the earlier metric back, and the label below depends on it: two glyphs at size 20
  // are 20 x 24 font units, hence 2 x 2.4. The wide metric would give 4 x 2.
  eng::TextMetrics::Get().SetMeasurer(nullptr);

  auto& label = eng::GameObject::Create("Damage").AddComponent<eng::WorldText>();
  label.SetFontSize(10);
  label.SetText("<size=20>12</size>");
  EXPECT_EQ(label.PreferredSize(), eng::Vector2(2.f, 2.4f));  // 0.1 world units per font unit
  EXPECT_THROW(text.SetFontSize(0), std::invalid_argument);
}

TEST_F(TextAndSpritesTest, SpritesAndAtlasesByName) {
  auto& registry = eng::SpriteRegistry::Get();
  // Asking for an unknown key does not fail: it yields a placeholder, and the same object on the
  // next request. Find, in contrast, does not report placeholders, so it still returns null after
  // this call.
  const eng::SpritePtr placeholder = registry.Get("Avatar_3");
  EXPECT_TRUE(placeholder->placeholder);
  EXPECT_EQ(placeholder, registry.Get("Avatar_3"));
  EXPECT_EQ(registry.Find("Avatar_3"), nullptr);
  // From here on Get returns the registered sprite; the local pointer taken above still refers to
  // the old placeholder.
  registry.Register(eng::Sprite::Make("Avatar_3", {128, 128}));
  EXPECT_FALSE(registry.Get("Avatar_3")->placeholder);

  auto atlas = std::make_shared<eng::SpriteAtlas>(
      "Atlas_Item", std::vector<eng::SpritePtr>{eng::Sprite::Make("item_Coin", {64, 64}),
                                                eng::Sprite::Make("item_Dice(Clone)", {64, 64})});
  std::vector<std::string> registered;
  registry.AddAtlasRegistered([&](const eng::SpriteAtlasPtr& a) { registered.push_back(a->Name()); });
  // The listener runs inside this call, so the name is there without a frame in between.
  registry.RegisterAtlas(atlas);
  EXPECT_EQ(registered, std::vector<std::string>{"Atlas_Item"});
  EXPECT_EQ(registry.FindAtlas("Atlas_Item")->GetSprite("item_Coin")->size, eng::Vector2(64, 64));
  EXPECT_EQ(atlas->GetSprite("item_Dice"), nullptr);  // exact names only
  EXPECT_EQ(atlas->SpriteCount(), 2);

  registry.AddToLabel("EssentialAtlas", "Atlas_Item");
  // A label holds names, so it accepts an atlas that is not registered; the gap shows when the
  // label is loaded.
  registry.AddToLabel("EssentialAtlas", "Atlas_Card");
  std::vector<std::string> loaded;
  EXPECT_THROW(registry.LoadLabel("EssentialAtlas", [&](const eng::SpriteAtlasPtr& a) { loaded.push_back(a->Name()); }),
               std::runtime_error);
  EXPECT_EQ(loaded, std::vector<std::string>{"Atlas_Item"});  // what exists arrives before the failure
  // An unknown label is a wrong argument, unlike a known label with a missing atlas, which is a
  // runtime error.
  EXPECT_THROW(registry.LoadLabel("NoLabel", {}), std::invalid_argument);

  // Late requests: a loaded atlas at once, others through the provider.
  eng::SpriteAtlasPtr got;
  registry.RequestAtlas("Atlas_Item", [&](eng::SpriteAtlasPtr a) { got = a; });
  EXPECT_EQ(got, atlas);
  // Set to something non-null first, so that the null found afterwards proves the callback was
  // called with null and not merely skipped.
  got = atlas;
  registry.RequestAtlas("Atlas_Npc", [&](eng::SpriteAtlasPtr a) { got = a; });  // nobody provides: null
  EXPECT_EQ(got, nullptr);
  // A provider gets the wanted name and a callback. This one registers the atlas and answers
  // before it returns, so the result can be read straight after the request.
  registry.AddAtlasRequestHandler([&](const std::string& tag, eng::SpriteRegistry::AtlasCallback cb) {
    auto npc = std::make_shared<eng::SpriteAtlas>(tag, std::vector<eng::SpritePtr>{});
    registry.RegisterAtlas(npc);
    cb(npc);
  });
  registry.RequestAtlas("Atlas_Npc", [&](eng::SpriteAtlasPtr a) { got = a; });
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Name(), "Atlas_Npc");

  EXPECT_THROW(eng::Sprite::Make("bad", {0, 10}), std::invalid_argument);
  EXPECT_THROW(registry.Get(""), std::invalid_argument);
}

// Art by key: an art entry finds <folder>/<group>/<key>.svg at its own size and border, a key
// without its file keeps its placeholder, an atlas sprite with art serves a key of any case, and a
// key that could name another file finds nothing.
TEST_F(TextAndSpritesTest, SpriteKeysFindTheirArtFilesAndNeverAPath) {
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "Hud");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the registry looks for it.
  std::ofstream(folder.Path() / "Hud" / "btn_option.svg") << "<svg/>";
  // Lies one level above the group folder, exactly where the key "../secret" would lead. As the
  // file exists, a null result below cannot be put down to a missing one.
  std::ofstream(folder.Path() / "secret.svg") << "<svg/>";
  auto& registry = eng::SpriteRegistry::Get();
  registry.SetArtFolder(folder.Path());
  registry.AddArt("btn_option", "Hud", {100, 80}, eng::Vector4(12.f));
  registry.AddArt("btn_upgrade", "Hud", {180, 180});

  const eng::SpritePtr option = registry.Get("btn_option");
  EXPECT_FALSE(option->placeholder);
  EXPECT_EQ(option->texture, (folder.Path() / "Hud" / "btn_option.svg").string());
  EXPECT_EQ(option->size, eng::Vector2(100, 80));
  EXPECT_EQ(option->border, eng::Vector4(12.f));
  EXPECT_EQ(registry.FindDrawn("btn_option"), option);
  EXPECT_TRUE(registry.Get("btn_upgrade")->placeholder) << "no file yet";
  EXPECT_EQ(registry.FindDrawn("btn_upgrade"), nullptr);

  registry.RegisterAtlas(std::make_shared<eng::SpriteAtlas>(
      "Atlas_Item", std::vector<eng::SpritePtr>{
                        eng::Sprite::Make("item_Coin_A", {128, 128}, {0.5f, 0.5f}, 100.f, "Art/Atlas_Item/item_Coin_A.svg"),
                        eng::Sprite::Placeholder("item_Dice")}));
  // The key differs from the sprite's name in case alone. This lookup ignores case, while
  // GetSprite on an atlas needs the exact name.
  EXPECT_EQ(registry.Get("Item_coin_a")->texture, "Art/Atlas_Item/item_Coin_A.svg");
  EXPECT_TRUE(registry.Get("item_Dice")->placeholder) << "an atlas placeholder is no art";

  // The keys hold separators or parent steps, or are empty, and two of them would reach files that
  // exist. AddArt has to refuse them by throwing, not by quietly leaving the entry out.
  for (const char* key : {"../secret", "Hud/btn_option", "Hud\\btn_option", "..", ""}) {
    EXPECT_FALSE(eng::SpriteRegistry::IsArtKey(key)) << key;
    EXPECT_THROW(registry.AddArt(key, "Hud", {10, 10}), std::invalid_argument) << key;
    if (*key) {
      EXPECT_EQ(registry.FindDrawn(key), nullptr) << key;
    }
  }
  // The group is part of the path too, so it is held to the same kind of rule.
  EXPECT_THROW(registry.AddArt("ok", "../Hud", {10, 10}), std::invalid_argument);
  EXPECT_THROW(registry.AddArt("ok", "Hud", {0, 10}), std::invalid_argument);
  // Requests are recorded in the caller's spelling, whether they ended in a placeholder or in art.
  EXPECT_TRUE(registry.RequestedKeys().count("btn_upgrade"));
  EXPECT_TRUE(registry.RequestedKeys().count("Item_coin_a"));
}

TEST_F(TextAndSpritesTest, PolledInputSeesPressesForOneFrame) {
  auto& es = eng::EventSystem::Get();
  // Press and release are both over within one frame, yet the poll still sees the press. A touch
  // does not count as a mouse button.
  es.Tap({100, 200});  // a touch
  Frames(1);
  EXPECT_TRUE(eng::Input::PrimaryTouchPressedThisFrame());
  EXPECT_EQ(eng::Input::PrimaryTouchPosition(), eng::Vector2(100, 200));
  EXPECT_FALSE(eng::Input::GetMouseButtonDown(0));
  Frames(1);
  EXPECT_FALSE(eng::Input::PrimaryTouchPressedThisFrame());
  EXPECT_EQ(eng::Input::TouchCount(), 0);
  EXPECT_THROW(eng::Input::GetTouch(0), std::out_of_range);

  // The same press with the mouse's pointer id shows up as button 0 instead of as a touch. Down
  // holds for the one frame of the press; the held state stays until the release.
  es.InjectPointerDown({300, 400}, eng::EventSystem::kMousePointerId);
  Frames(1);
  EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
  EXPECT_TRUE(eng::Input::GetMouseButton(0));
  EXPECT_EQ(eng::Input::MousePosition(), eng::Vector2(300, 400));
  Frames(1);
  EXPECT_FALSE(eng::Input::GetMouseButtonDown(0));
  EXPECT_TRUE(eng::Input::GetMouseButton(0));
  es.InjectPointerUp({300, 400}, eng::EventSystem::kMousePointerId);
  Frames(1);
  EXPECT_TRUE(eng::Input::GetMouseButtonUp(0));
  EXPECT_FALSE(eng::Input::GetMouseButton(0));
}

}  // namespace
