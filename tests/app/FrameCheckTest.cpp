// The frame checks of the window tour on small scenes drawn in a real window: each case is a
// layout a screen of the game has, checked as the tour checks it.
#include "app/FrameCheck.h"

#include "engine/assets/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/render/WindowTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <regex>

namespace {
using eng::Color;
using eng::Vector2;
using testing::HasSubstr;
using testing::IsEmpty;

class FrameCheckTest : public windowtest::WindowTest {
 protected:
  // The faults of the frame as it stands, one line each ("CHECK PATH [BOX] DETAIL").
  std::vector<std::string> Faults() {
    Frames(2);
    std::vector<std::string> lines;
    for (const app::FrameFault& f : app::FrameCheck::Run(Engine(), *host, DataFolder() / "frame.png"))
      lines.push_back(f.Line());
    return lines;
  }
  // The faults of one check whose line names `path`.
  std::vector<std::string> Of(const std::vector<std::string>& faults, const std::string& check,
                              const std::string& path) {
    std::vector<std::string> out;
    for (const std::string& f : faults)
      if (f.rfind(check + " ", 0) == 0 && f.find(path) != std::string::npos) out.push_back(f);
    return out;
  }
  static eng::Text& MakeText(eng::Transform& parent, const std::string& name, Vector2 pos, Vector2 size,
                             const std::string& text, float fontSize = 24.f, const Color& color = Color::White()) {
    eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    auto& label = rt.GetGameObject().AddComponent<eng::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(eng::TextAnchor::MiddleCenter);
    label.SetWordWrap(false);
    return label;
  }
  static eng::GameObject& MakeButton(eng::Transform& parent, const std::string& name, Vector2 pos, Vector2 size,
                                     const Color& color) {
    eng::Image& image = MakeImage(parent, name, pos, size, color);
    image.GetGameObject().AddComponent<eng::Button>();
    return image.GetGameObject();
  }
  // A popup as the game builds one: a canvas of its own over the screen, a dim, a panel.
  static eng::Transform& MakePopup(const std::string& name, int order, Vector2 panelSize) {
    eng::Canvas& canvas = MakeCanvas(name, order);
    eng::Image& dim = MakeImage(canvas.GetTransform(), "Dimmed", {0, 0}, {0, 0}, Color(0.f, 0.f, 0.f, 0.6f));
    eng::RectTransform::Of(&dim.GetTransform())->Stretch();
    return MakeImage(canvas.GetTransform(), "Panel", {0, 0}, panelSize, Color(0.96f, 0.93f, 0.86f, 1.f)).GetTransform();
  }
  static double ContrastOf(const Color& a, const Color& b) {
    const float x[3] = {a.r * 255.f, a.g * 255.f, a.b * 255.f}, y[3] = {b.r * 255.f, b.g * 255.f, b.b * 255.f};
    return app::FrameCheck::Contrast(x, y);
  }
  // The ratio a contrast fault reports.
  static double Reported(const std::string& fault) {
    std::smatch m;
    return std::regex_search(fault, m, std::regex("contrast ([0-9.]+):1")) ? std::stod(m[1]) : 0.0;
  }
};

// The contrast is that of a text's glyphs as drawn against the ground under them: a clear white
// name on a navy tag passes, a dark count on a brown bar does not, and the figure reported is the
// one the pixels give: the glyphs' full colour (not a blend with their anti-aliased rims), and
// never the pixels of another text drawn over the same place.
TEST_F(FrameCheckTest, ContrastIsMeasuredOnTheGlyphsAgainstTheirGround) {
  MakeCamera(Color::Black());
  eng::Canvas& canvas = MakeCanvas("Hud", 0);
  const Color navy(0.12f, 0.12f, 0.22f, 1.f), bar(0.52f, 0.43f, 0.34f, 1.f), ink(0.3f, 0.24f, 0.19f, 1.f);
  MakeImage(canvas.GetTransform(), "NameBg", {0, 150}, {200, 40}, navy);
  MakeText(canvas.GetTransform(), "Name", {0, 150}, {190, 40}, "Egg Drop", 26.f);
  MakeImage(canvas.GetTransform(), "Bar", {0, 0}, {200, 40}, bar);
  MakeText(canvas.GetTransform(), "Count", {0, 0}, {190, 40}, "0/10", 30.f, ink);
  // Small white figures on a bright green bar: thin strokes, mostly rims.
  const Color green(76.f / 255.f, 191.f / 255.f, 76.f / 255.f, 1.f);
  MakeImage(canvas.GetTransform(), "DiceBar", {0, -120}, {120, 24}, green);
  MakeText(canvas.GetTransform(), "DiceCount", {0, -120}, {110, 24}, "30/30", 16.f);
  // A faint hint that a bright number overlaps: the number's pixels are not the hint's ink.
  const Color stone(0.5f, 0.5f, 0.5f, 1.f), faint(0.42f, 0.42f, 0.42f, 1.f);
  MakeImage(canvas.GetTransform(), "HintBg", {0, -190}, {240, 40}, stone);
  MakeText(canvas.GetTransform(), "Hint", {0, -190}, {230, 40}, "Tap to roll", 26.f, faint);
  MakeText(canvas.GetTransform(), "Bonus", {40, -190}, {100, 40}, "+1,050", 26.f);
  ASSERT_TRUE(host->HasFonts());
  const auto faults = Faults();

  const auto hint = Of(faults, "contrast", "Hud/Hint");
  ASSERT_EQ(hint.size(), 1u) << testing::PrintToString(faults);
  EXPECT_NEAR(Reported(hint[0]), ContrastOf(faint, stone), 0.15) << hint[0];
  const auto dice = Of(faults, "contrast", "Hud/DiceCount");
  ASSERT_EQ(dice.size(), 1u) << testing::PrintToString(faults);
  EXPECT_NEAR(Reported(dice[0]), ContrastOf(Color::White(), green), 0.2) << dice[0];
  EXPECT_THAT(Of(faults, "contrast", "Hud/Name"), IsEmpty());
  const auto count = Of(faults, "contrast", "Hud/Count");
  ASSERT_EQ(count.size(), 1u) << testing::PrintToString(faults);
  EXPECT_NEAR(Reported(count[0]), ContrastOf(ink, bar), 0.15) << count[0];
}

// What a popup draws over the screen (its dim, its panel) hides the texts beneath it at that
// moment: the HUD under a popup and a first popup under a second are not checked, while the
// top popup's own texts are, and a text of the HUD that no popup covers still is.
TEST_F(FrameCheckTest, TextsUnderAPopupAreNotChecked) {
  MakeCamera(Color::Black());
  eng::Canvas& hud = MakeCanvas("Hud", 0);
  MakeImage(hud.GetTransform(), "Ground", {0, 0}, {270, 480}, Color(0.4f, 0.3f, 0.2f, 1.f));
  MakeText(hud.GetTransform(), "Coins", {0, 60}, {200, 40}, "12,500", 26.f);
  eng::Transform& first = MakePopup("PopupProfile", 5, {220, 200});
  MakeText(first, "Title", {0, 60}, {200, 40}, "Profile", 26.f, Color(0.2f, 0.15f, 0.1f, 1.f));
  eng::Transform& second = MakePopup("PopupAvatar", 6, {220, 200});
  MakeText(second, "Title", {0, 60}, {200, 40}, "Avatar", 26.f, Color(0.2f, 0.15f, 0.1f, 1.f));
  MakeText(second, "Hint", {0, 0}, {200, 40}, "Choose one", 22.f, Color(0.85f, 0.82f, 0.76f, 1.f));
  const auto faults = Faults();

  for (const char* hidden : {"Hud/Coins", "PopupProfile/Panel/Title"})
    for (const std::string& f : faults) EXPECT_THAT(f, testing::Not(HasSubstr(hidden)));
  EXPECT_THAT(Of(faults, "contrast", "PopupAvatar/Panel/Title"), IsEmpty());
  EXPECT_EQ(Of(faults, "contrast", "PopupAvatar/Panel/Hint").size(), 1u) << "the top popup's own texts are checked";

  // Without the popups the HUD's text is on the screen again, and its overlap is found.
  first.GetGameObject().Parent()->SetActive(false);
  second.GetGameObject().Parent()->SetActive(false);
  MakeText(hud.GetTransform(), "Stars", {10, 64}, {200, 40}, "12", 26.f);
  EXPECT_EQ(Of(Faults(), "overlap", "Hud/Coins").size(), 1u);
}

// A scroll view's viewport cuts the rows at its edges, and rows out of view are not shown: that is
// how a list works. A text that runs out of its own row (a second line under a row too short) is
// still cut.
TEST_F(FrameCheckTest, AScrollViewCutsItsRowsButNotTheTextsInThem) {
  MakeCamera(Color::Black());
  eng::Canvas& canvas = MakeCanvas("Popup", 0);
  eng::Transform& panel = MakeImage(canvas.GetTransform(), "Panel", {0, 0}, {250, 300}, Color(0.8f, 0.8f, 0.8f, 1.f))
                              .GetTransform();
  eng::RectTransform& scrollRect = eng::RectTransform::Create("Scroll", &panel);
  scrollRect.SetSizeDelta({230, 200});
  auto& scroll = scrollRect.GetGameObject().AddComponent<eng::ScrollRect>();
  scroll.SetMovementType(eng::ScrollRect::MovementType::Unrestricted);
  scroll.SetInertia(false);
  eng::Image& viewport = MakeImage(scrollRect, "Viewport", {0, 0}, {230, 200}, Color::White());
  viewport.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  eng::RectTransform& content = eng::RectTransform::Create("Content", &viewport.GetTransform());
  content.SetSizeDelta({230, 200});
  scroll.SetViewport(eng::RectTransform::Of(&viewport.GetTransform()));
  scroll.SetContent(&content);
  // Rows 80 high from the viewport's top (y +100): row 2 is cut by its bottom edge, row 3 out of
  // view; row 1 is 40 high, too short for its second line.
  auto row = [&](int i, float y, float height) -> eng::Transform& {
    eng::Image& r = MakeImage(content, "Row_" + std::to_string(i), {0, y}, {220, height}, Color(0.95f, 0.95f, 0.95f, 1.f));
    MakeText(r.GetTransform(), "Name", {0, height / 2 - 18}, {200, 30}, "Amber_Wolf " + std::to_string(i), 22.f,
             Color(0.1f, 0.1f, 0.1f, 1.f));
    return r.GetTransform();
  };
  row(0, 60, 76);
  eng::Transform& shortRow = row(1, 0, 40);
  MakeText(shortRow, "Desc", {0, -30}, {200, 30}, "attacked your ground!", 16.f, Color(0.1f, 0.1f, 0.1f, 1.f));
  row(2, -110, 76);
  row(3, -200, 76);
  const auto faults = Faults();

  for (int i : {0, 2, 3}) {
    const std::string path = "Row_" + std::to_string(i) + "/";
    EXPECT_THAT(Of(faults, "cut", path), IsEmpty()) << testing::PrintToString(faults);
    EXPECT_THAT(Of(faults, "outside", path), IsEmpty()) << testing::PrintToString(faults);
    EXPECT_THAT(Of(faults, "contrast", path), IsEmpty()) << testing::PrintToString(faults);
  }
  const auto out = Of(faults, "outside", "Row_1/Desc");
  ASSERT_EQ(out.size(), 1u) << testing::PrintToString(faults);
  EXPECT_THAT(out[0], HasSubstr("runs out of its row Row_1"));
}

// The camera frames the 3D scene as a viewport frames its rows: a name over a block that the
// screen's edge cuts is cut with its block. A canvas text that runs off the screen is still a fault.
TEST_F(FrameCheckTest, TheScreenCutsTheSceneButNotTheCanvas) {
  MakeCamera(Color(0.3f, 0.3f, 0.35f, 1.f));
  // The camera sees about 6.5 units across at the text's depth: the name is half beyond the edge.
  auto& name = eng::GameObject::Create("Block").AddComponent<eng::WorldText>();
  name.SetText("Amber_Wolf");
  name.SetFontSize(10.f);
  name.GetTransform().SetPosition({3.2f, 0.f, 0.f});
  eng::Canvas& hud = MakeCanvas("Hud", 0);
  MakeText(hud.GetTransform(), "Coins", {120, 150}, {120, 40}, "12,500", 26.f);
  const auto faults = Faults();

  for (const char* check : {"outside", "cut", "contrast"})
    EXPECT_THAT(Of(faults, check, "Block"), IsEmpty()) << testing::PrintToString(faults);
  const auto out = Of(faults, "outside", "Hud/Coins");
  ASSERT_FALSE(out.empty()) << testing::PrintToString(faults);
  EXPECT_THAT(out[0], HasSubstr("runs off the screen"));
}

// A name shown as its term's text is what the player should read, even where an object's code
// name has the same words; a code name or a key shown as it stands is a raw key.
TEST_F(FrameCheckTest, TermTextsAreNoRawKeys) {
  Engine().Service<eng::Localization>().LoadJson(
      R"({"English": {"Event/Event_TurkeyMayhem": "Turkey Mayhem", "Event/Event_EggDrop": "Egg Drop",
                      "Boost/Boost_GoldRush": "GoldRush"}})");
  MakeCamera(Color::Black());
  eng::Canvas& canvas = MakeCanvas("Hud", 0);
  eng::GameObject& harvest = MakeButton(canvas.GetTransform(), "Harvest_Event_TurkeyMayhem", {0, 120}, {200, 60},
                                        Color(0.12f, 0.12f, 0.22f, 1.f));
  MakeText(harvest.GetTransform(), "Label", {0, 0}, {190, 50}, "Turkey Mayhem");
  eng::GameObject& egg = MakeButton(canvas.GetTransform(), "MiniGame_Event_EggDrop", {0, 0}, {200, 60},
                                    Color(0.12f, 0.12f, 0.22f, 1.f));
  MakeText(egg.GetTransform(), "Label", {0, 0}, {190, 50}, "EggDrop");
  eng::GameObject& boost = MakeButton(canvas.GetTransform(), "BoostButton_Boost_GoldRush", {0, 200}, {200, 60},
                                      Color(0.12f, 0.12f, 0.22f, 1.f));
  MakeText(boost.GetTransform(), "Label", {0, 0}, {190, 50}, "GoldRush");
  MakeImage(canvas.GetTransform(), "TitleBg", {0, -120}, {260, 60}, Color(0.12f, 0.12f, 0.22f, 1.f));
  MakeText(canvas.GetTransform(), "Title", {0, -120}, {250, 50}, "Event/Event_EggDrop", 18.f);
  const auto faults = Faults();

  EXPECT_THAT(Of(faults, "raw-key", "Harvest_Event_TurkeyMayhem/Label"), IsEmpty());
  EXPECT_THAT(Of(faults, "raw-key", "BoostButton_Boost_GoldRush/Label"), IsEmpty()) << "a term's one-word text";
  EXPECT_EQ(Of(faults, "raw-key", "MiniGame_Event_EggDrop/Label").size(), 1u) << testing::PrintToString(faults);
  EXPECT_EQ(Of(faults, "raw-key", "Hud/Title").size(), 1u) << testing::PrintToString(faults);
}

// No text runs out of its own rectangle, its button or its panel: a caption whose rectangle is
// placed beside its button (its name on a tag over it, its timer under it, a level badge at its
// corner) is held by its own rectangle, not by the button; a label laid in a button that spills
// out of it is a fault.
TEST_F(FrameCheckTest, CaptionsBesideTheirButtonAreHeldByTheirOwnRectangle) {
  MakeCamera(Color::Black());
  eng::Canvas& canvas = MakeCanvas("Hud", 0);
  const Color navy(0.12f, 0.12f, 0.22f, 1.f);
  eng::GameObject& event = MakeButton(canvas.GetTransform(), "EventButton", {-60, 120}, {80, 80}, Color::Blue());
  MakeImage(event.GetTransform(), "LabelBg", {0, 56}, {130, 28}, navy);
  MakeText(event.GetTransform(), "Label", {0, 56}, {120, 28}, "Turkey Mayhem", 16.f);
  MakeImage(event.GetTransform(), "LeftTimeTextBg", {0, -56}, {100, 28}, navy);
  MakeText(event.GetTransform(), "LeftTimeText", {0, -56}, {90, 28}, "04d 01h", 16.f);
  eng::Image& badge = MakeImage(event.GetTransform(), "StarBadge", {34, -34}, {30, 30}, Color(1.f, 0.82f, 0.2f, 1.f));
  MakeText(badge.GetTransform(), "StarText", {0, 0}, {26, 26}, "1", 16.f, Color(0.17f, 0.13f, 0.2f, 1.f));
  eng::GameObject& wide = MakeButton(canvas.GetTransform(), "MultiplierButton", {60, -60}, {80, 50}, navy);
  eng::Text& spill = MakeText(wide.GetTransform(), "Label", {0, 0}, {0, 0}, "Multiply by ten", 20.f);
  eng::RectTransform::Of(&spill.GetTransform())->Stretch();
  spill.SetWordWrap(false);
  const auto faults = Faults();

  for (const char* caption : {"EventButton/Label", "EventButton/LeftTimeText", "StarBadge/StarText"}) {
    EXPECT_THAT(Of(faults, "outside", caption), IsEmpty()) << testing::PrintToString(faults);
    EXPECT_THAT(Of(faults, "alignment", caption), IsEmpty()) << testing::PrintToString(faults);
  }
  const auto spills = Of(faults, "outside", "MultiplierButton/Label");
  ASSERT_FALSE(spills.empty()) << testing::PrintToString(faults);
  EXPECT_THAT(testing::PrintToString(spills), HasSubstr("runs out of its button MultiplierButton"));
}

// A label stands where its alignment puts its line, inline icons and all; a button's one label
// stands in its middle, but a title placed over a card's icon and stars stands where its own
// rectangle is.
TEST_F(FrameCheckTest, AlignmentCountsInlineSpritesAndOnlyCentresAButtonsOneLabel) {
  const testing_support::TempFolder art;
  std::filesystem::create_directories(art.Path() / "Icons");
  std::ofstream(art.Path() / "Icons" / "Item_Point.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30" fill="#a06030"/></svg>)";
  auto& sprites = Engine().Service<eng::SpriteRegistry>();
  sprites.SetArtFolder(art.Path());
  sprites.AddArt("Item_Point", "Icons", {64, 64});

  MakeCamera(Color::Black());
  eng::Canvas& canvas = MakeCanvas("Popup", 0);
  eng::Transform& panel = MakeImage(canvas.GetTransform(), "Panel", {0, 0}, {260, 460}, Color(0.96f, 0.93f, 0.86f, 1.f))
                              .GetTransform();
  eng::Text& steal = MakeText(panel, "StealText_0", {0, 170}, {200, 50}, "<sprite name=Item_Point><sprite name=Item_Point> +5", 20.f,
                              Color(0.2f, 0.15f, 0.1f, 1.f));
  steal.SetRichTextEnabled(true);
  eng::GameObject& card = MakeButton(panel, "Card_Core", {0, 20}, {140, 180}, Color(0.45f, 0.45f, 0.5f, 1.f));
  MakeText(card.GetTransform(), "PartName", {0, 70}, {130, 30}, "Core", 20.f);
  MakeImage(card.GetTransform(), "Lock", {0, 0}, {50, 50}, Color(1.f, 0.8f, 0.2f, 1.f));
  eng::GameObject& exit = MakeButton(panel, "ExitButton", {0, -160}, {160, 60}, Color(0.12f, 0.12f, 0.22f, 1.f));
  MakeText(exit.GetTransform(), "Label", {-50, 18}, {50, 24}, "Exit", 20.f);
  const auto faults = Faults();

  EXPECT_THAT(Of(faults, "alignment", "StealText_0"), IsEmpty()) << testing::PrintToString(faults);
  EXPECT_THAT(Of(faults, "alignment", "Card_Core/PartName"), IsEmpty()) << testing::PrintToString(faults);
  const auto exitFaults = Of(faults, "alignment", "ExitButton/Label");
  ASSERT_EQ(exitFaults.size(), 1u) << testing::PrintToString(faults);
  EXPECT_THAT(exitFaults[0], HasSubstr("from the middle of its button ExitButton"));
}

}  // namespace
