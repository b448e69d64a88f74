/*
 * Tests four widgets in a running engine: rows of tabs, a scrolling tiled image, on/off switches
 * and text that types itself. A widget is usually built on an inactive object, configured through
 * its fields and then woken, since waking is what reads the configuration. The tests then advance
 * frames or time by hand and read colours, positions, material values and text. Tabs and switches
 * report to listeners that append to vectors, so a missing, repeated or misordered report shows up
 * in the comparison.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Tab.h"
#include "game/ui/TabGroup.h"
#include "game/ui/TextTypeAnimation.h"
#include "game/ui/TileComponent.h"
#include "game/ui/ToggleController.h"
#include "tests/game/ui/WidgetTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::Color;
using eng::Vector2;

// All four differ from each other and from white, so a check can tell label from background and a
// coloured image from an untouched one.
const Color kOn{1, 0, 0, 1}, kOff{0, 0, 1, 1}, kOnBg{0, 1, 0, 1}, kOffBg{0.5f, 0.5f, 0.5f, 1};

// ---- Tabs ---------------------------------------------------------------------------

class TabGroupTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    eng::Canvas& canvas = widget_test::MakeCanvas("Canvas");
    root = &canvas.GetGameObject();
    root->SetActive(false);  // configured like an asset, then woken
    group = &root->AddComponent<TabGroup>();
    // Selects the colour looks; the sprite test adds a second group and leaves this setting at its
    // default.
    group->useSprite = false;
    group->onColor = kOn;
    group->offColor = kOff;
    group->onBgColor = kOnBg;
    group->offBgColor = kOffBg;
    group->SetOnClickTabListener([this](int i) { clicks.push_back(i); });
    for (int i = 0; i < 3; ++i) {
      // Centres at -300, 0 and 300 with a width of 200 leave gaps of 100 between the tabs.
      eng::Image& bg = widget_test::MakeImage(canvas.GetRectTransform(), "Tab" + std::to_string(i),
                                              {-300.f + 300.f * static_cast<float>(i), 0.f}, {200, 100});
      bg.GetGameObject().AddComponent<eng::Button>();
      Tab& tab = bg.GetGameObject().AddComponent<Tab>();
      tab.tabBg = &bg;
      eng::RectTransform& label = widget_test::MakeBox(bg.GetRectTransform(), "Label", {0, 0}, {100, 40});
      tab.tabText = &label.GetGameObject().AddComponent<eng::Text>();
      group->tabs.emplace_back(&tab);
    }
    root->SetActive(true);
    // By the end of this frame the group has initialised itself: the first test finds isInit set
    // without calling Init.
    Frames(1);
  }

  Tab& TabAt(int i) { return *group->GetTab(i); }
  void Click(int i) { TabAt(i).GetButton()->Press(); }

  eng::GameObject* root = nullptr;
  TabGroup* group = nullptr;
  std::vector<int> clicks;
};

TEST_F(TabGroupTest, AnAcceptedClickSelectsTheTabAndShowsEveryLook) {
  EXPECT_TRUE(group->isInit);
  // Init hands the looks over without showing them.
  EXPECT_EQ(TabAt(1).tabBg->GetColor(), Color::White());
  // One accepted click redraws the whole row, so tab 2 gets its off colour although it was never
  // selected.
  Click(1);
  EXPECT_EQ(clicks, std::vector<int>{1});
  EXPECT_EQ(group->GetCurrentTabIndex(), 1);
  EXPECT_EQ(TabAt(1).tabBg->GetColor(), kOnBg);
  EXPECT_EQ(TabAt(1).GetTabText()->GetColor(), kOn);
  EXPECT_EQ(TabAt(0).tabBg->GetColor(), kOffBg);
  EXPECT_EQ(TabAt(2).GetTabText()->GetColor(), kOff);
}

TEST_F(TabGroupTest, IgnoredClicksReportNothing) {
  Click(0);  // already current
  TabAt(1).GetGameObject().SetActive(false);
  // Calls the group directly instead of pressing the button, so the refusal tested is the group's
  // own.
  group->OnClickTab(1);  // inactive
  TabAt(2).GetButton()->SetInteractable(false);
  group->OnClickTab(2);  // not interactable
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(group->GetCurrentTabIndex(), 0);
  // With three tabs, index 3 is out of range and throws; it is not ignored like the clicks above.
  EXPECT_THROW(group->OnClickTab(3), std::out_of_range);
}

TEST_F(TabGroupTest, TheClickDelayRunsInRealTime) {
  // Given in milliseconds: the click on tab 2 after 0.2 s falls within 0.3 s of the accepted one
  // and is dropped.
  group->SetClickDelay(300);
  Engine().SetTimeScale(0);  // the delay does not depend on game time
  Click(1);
  Advance(0.2);
  Click(2);
  EXPECT_EQ(clicks, std::vector<int>{1});
  // Now 0.4 s after the accepted click but only 0.2 s after the dropped one, so this also shows
  // that a dropped click does not restart the delay.
  Advance(0.2);
  Click(2);
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
}

TEST_F(TabGroupTest, SpriteLooksComeFromTheGroup) {
  auto on = eng::Sprite::Make("tab_on", {10, 10});
  auto off = eng::Sprite::Make("tab_off", {10, 10});
  TabGroup& g = root->AddComponent<TabGroup>();
  g.onSprite = on;
  g.offSprite = off;
  // Both groups now hold the same Tab objects, and the checks read the looks this one gives them.
  g.tabs = group->tabs;
  // Called by hand because the sprites and tabs were set only after the group had been added to an
  // active object.
  g.Init();
  g.OnClickTab(2);
  EXPECT_EQ(TabAt(2).tabBg->GetSprite(), on);
  EXPECT_EQ(TabAt(0).tabBg->GetSprite(), off);
}

TEST_F(TabGroupTest, AClonedRowOfTabsSelectsItsOwnTabs) {
  eng::GameObject& copy = eng::GameObject::Instantiate(*root);
  Frames(1);
  TabGroup* cloned = copy.GetComponent<TabGroup>();
  ASSERT_NE(cloned, nullptr);
  ASSERT_EQ(cloned->GetTabs().size(), 3u);
  // The clone's tab references have to lead to its own children; a pointer kept from the source
  // would select and recolour the original row.
  EXPECT_TRUE(cloned->GetTab(1)->GetTransform().IsChildOf(copy.GetTransform()));
  std::vector<int> copyClicks;
  // The clone gets a listener of its own, so a click that reached the wrong row would show in the
  // other vector.
  cloned->SetOnClickTabListener([&](int i) { copyClicks.push_back(i); });
  cloned->GetTab(2)->GetButton()->Press();
  EXPECT_EQ(copyClicks, std::vector<int>{2});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(group->GetCurrentTabIndex(), 0);
}

// ---- Tiles --------------------------------------------------------------------------

class TileTest : public testing_support::EngineTest {
 protected:
  // A member, so it is listening before the test body adds a component that may log.
  widget_test::LogCapture log;
};

TEST_F(TileTest, OffsetFollowsTheTotalRealTime) {
  eng::GameObject& go = eng::GameObject::Create("Tiles");
  go.SetActive(false);
  auto material = std::make_shared<eng::Material>();
  go.AddComponent<eng::Image>().SetMaterial(material);
  TileComponent& tile = go.AddComponent<TileComponent>();
  tile.direction = TileComponent::MoveDir::RightBottom_To_LeftTop;
  tile.tiling = {2, 3};
  go.SetActive(true);
  Engine().SetTimeScale(0);  // keeps running while the game is paused
  Frames(1, 0.25);
  EXPECT_EQ(material->GetVector(TileComponent::TilingId), eng::Vector4(2, 3, 0, 0));
  // Eight frames of 0.25 s, a step exact in binary, add up to exactly 2, which allows the strict
  // comparison of the clock.
  Frames(7, 0.25);
  EXPECT_EQ(tile.CurrentTime(), 2.f);
  // 0.2 after 2 s is 0.1 per second on each axis; this direction raises x and lowers y.
  EXPECT_NEAR(tile.CurrentOffset().x, 0.2f, 1e-5f);
  EXPECT_NEAR(tile.CurrentOffset().y, -0.2f, 1e-5f);
  EXPECT_EQ(material->GetTextureOffset(TileComponent::MainTexId), tile.CurrentOffset());

  // Takes effect on the material at once, without waiting for a frame.
  tile.ResetOffset();
  EXPECT_EQ(material->GetTextureOffset(TileComponent::MainTexId), Vector2(0, 0));
  // Lets the tile write to the material again, so the zero offset and 1 x 1 tiling found below
  // come from its destruction. The material outlives the tile because the test holds a shared
  // pointer to it.
  Frames(1);
  eng::DestroyImmediate(tile);
  EXPECT_EQ(material->GetTextureOffset(TileComponent::MainTexId), Vector2(0, 0));
  EXPECT_EQ(material->GetVector(TileComponent::TilingId), eng::Vector4(1, 1, 0, 0));
}

TEST_F(TileTest, DirectionsTable) {
  using D = TileComponent::MoveDir;
  // Time 2 at speed 0.5 gives 1 on each axis, and the direction sets only the signs. They run
  // against the named movement, because a growing texture offset shifts the picture the other way.
  EXPECT_EQ(TileComponent::OffsetAt(D::LeftTop_To_RightBottom, 2, 0.5f), Vector2(-1, 1));
  EXPECT_EQ(TileComponent::OffsetAt(D::RightTop_To_LeftBottom, 2, 0.5f), Vector2(1, 1));
  EXPECT_EQ(TileComponent::OffsetAt(D::LeftBottom_To_RightTop, 2, 0.5f), Vector2(-1, -1));
  EXPECT_EQ(TileComponent::OffsetAt(D::RightBottom_To_LeftTop, 2, 0.5f), Vector2(1, -1));
}

TEST_F(TileTest, WithoutImageOrMaterialItDisablesItself) {
  eng::GameObject& bare = eng::GameObject::Create("Bare");
  TileComponent& noImage = bare.AddComponent<TileComponent>();
  eng::GameObject& plain = eng::GameObject::Create("Plain");
  plain.AddComponent<eng::Image>();
  TileComponent& noMaterial = plain.AddComponent<TileComponent>();
  // Several frames pass, so a clock still at 0 shows that the disabled tile no longer counts time.
  Frames(3);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "[TileComponent] Image component not found on Bare"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "[TileComponent] Material is null on Plain"));
  EXPECT_FALSE(noImage.Enabled());
  EXPECT_FALSE(noMaterial.Enabled());
  EXPECT_EQ(noMaterial.CurrentTime(), 0.f);
}

// ---- Toggle switches ----------------------------------------------------------------

struct Switch {
  // The pointers do not own anything: the components and objects belong to the scene and must
  // outlive their use here.
  ToggleController* controller;
  eng::Image* bg;
  eng::RectTransform* knob;
  std::vector<eng::GameObject*> onIcons, offIcons;
  // Listeners capture this vector by reference, so they are attached only after MakeSwitch has
  // returned the struct to its final place.
  std::vector<bool> reported;
};

Switch MakeSwitch(eng::Transform& parent, const std::string& name, bool isOn, bool groups = true) {
  Switch s;
  eng::RectTransform& rt = widget_test::MakeBox(parent, name, {0, 0}, {200, 80});
  s.bg = &rt.GetGameObject().AddComponent<eng::Image>();
  auto& button = rt.GetGameObject().AddComponent<eng::Button>();
  s.knob = &widget_test::MakeBox(rt, "Knob", {0, 0}, {80, 80});
  auto& c = rt.GetGameObject().AddComponent<ToggleController>();
  c.toggle = &rt;
  c.toggleBgImage = s.bg;
  c.toggleBtn = &button;
  c.handle = &s.knob->GetGameObject();
  // Gap between knob and background edge. Half of 200, less half of 80, less 10 puts the knob's
  // centre 50 from the middle.
  c.handleOffset = 10;
  c.onColorBg = kOn;
  c.offColorBg = kOff;
  c.speed = 2;  // half a second per switch
  c.Init(isOn);
  for (int i = 0; i < 2; ++i) {
    eng::GameObject& on = widget_test::MakeBox(rt, "On" + std::to_string(i), {0, 0}, {10, 10}).GetGameObject();
    eng::GameObject& off = widget_test::MakeBox(rt, "Off" + std::to_string(i), {0, 0}, {10, 10}).GetGameObject();
    // Without a CanvasGroup an icon has no alpha to fade, which selects the other way of changing
    // icons.
    if (groups) {
      on.AddComponent<eng::CanvasGroup>();
      off.AddComponent<eng::CanvasGroup>();
    }
    c.onIcon.emplace_back(&on);
    c.offIcon.emplace_back(&off);
    s.onIcons.push_back(&on);
    s.offIcons.push_back(&off);
  }
  s.controller = &c;
  return s;
}

class ToggleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    root = &eng::RectTransform::Create("Options").GetGameObject();
    // Switches made under an inactive root stay asleep, so a test can still change their fields
    // before waking them together.
    root->SetActive(false);
  }
  eng::GameObject* root = nullptr;
};

TEST_F(ToggleTest, StartShowsTheStateWithoutAnimation) {
  Switch on = MakeSwitch(root->GetTransform(), "Music", true);
  Switch off = MakeSwitch(root->GetTransform(), "Sound", false);
  root->SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(on.controller->onPosX, 50.f);  // 100 - 40 - 10
  EXPECT_FLOAT_EQ(on.controller->offPosX, -50.f);
  EXPECT_FLOAT_EQ(on.knob->LocalPosition().x, 50.f);
  EXPECT_FLOAT_EQ(off.knob->LocalPosition().x, -50.f);
  EXPECT_EQ(on.bg->GetColor(), kOn);
  EXPECT_EQ(off.bg->GetColor(), kOff);
  EXPECT_TRUE(on.onIcons[0]->ActiveSelf());
  EXPECT_FALSE(on.offIcons[1]->ActiveSelf());
  EXPECT_FALSE(off.onIcons[0]->ActiveSelf());
}

TEST_F(ToggleTest, LeftOnMirrorsTheKnob) {
  Switch s = MakeSwitch(root->GetTransform(), "Vibe", true);
  // Set after MakeSwitch has already called Init and still honoured: the end positions are worked
  // out when the object wakes.
  s.controller->direction = ToggleController::dir::leftOn;
  root->SetActive(true);
  EXPECT_FLOAT_EQ(s.controller->onPosX, -50.f);
  EXPECT_FLOAT_EQ(s.controller->offPosX, 50.f);
}

TEST_F(ToggleTest, TwoSwitchesAnimateAtOnceEachWithItsOwnProgress) {
  Switch a = MakeSwitch(root->GetTransform(), "Music", true);
  Switch b = MakeSwitch(root->GetTransform(), "Sound", false);
  a.controller->setToggleListener([&](bool v) { a.reported.push_back(v); });
  b.controller->setToggleListener([&](bool v) { b.reported.push_back(v); });
  root->SetActive(true);
  Frames(1);

  const double dt = 0.0625;  // speed 2: an exact eighth of the switch per frame
  a.controller->toggleBtn->Press();
  Frames(1, dt);
  // One step of progress per frame, whatever the number of icons.
  EXPECT_EQ(a.controller->t, 0.125f);
  // The whole way is 100 units, so an eighth of it is 12.5 and the knob stands at 50 - 12.5.
  EXPECT_FLOAT_EQ(a.knob->LocalPosition().x, 37.5f);  // 50 -> -50
  EXPECT_FLOAT_EQ(a.onIcons[0]->GetComponent<eng::CanvasGroup>()->Alpha(), 0.875f);
  EXPECT_FLOAT_EQ(a.offIcons[0]->GetComponent<eng::CanvasGroup>()->Alpha(), 0.125f);
  // Both sets of icons are active during a switch, one fading out while the other fades in.
  EXPECT_TRUE(a.offIcons[1]->ActiveSelf());

  b.controller->toggleBtn->Press();
  a.controller->toggleBtn->Press();  // a switch in progress goes on
  // Four more steps take a from 0.125 to 0.625, untouched by the second press, and b from 0 to
  // 0.5, where its knob crosses the middle.
  Frames(4, dt);
  EXPECT_EQ(a.controller->t, 0.625f);
  EXPECT_EQ(b.controller->t, 0.5f);
  EXPECT_FLOAT_EQ(b.knob->LocalPosition().x, 0.f);

  // In numbers, a reaches 0.625 + 0.5 = 1.125, while b reaches exactly 1 and needs one more frame
  // because only a value above 1 ends a switch.
  Frames(4, dt);  // a passes 1 and finishes; b stands at 1 and goes on
  EXPECT_FALSE(a.controller->switching);
  EXPECT_FALSE(a.controller->isOn);
  EXPECT_EQ(a.controller->t, 0.f);
  // The listener hears the new state once, at the end of the switch; the press made in between
  // adds no second report.
  EXPECT_EQ(a.reported, std::vector<bool>{false});
  EXPECT_TRUE(b.controller->switching);
  EXPECT_EQ(b.controller->t, 1.f);
  Frames(1, dt);
  EXPECT_FALSE(b.controller->switching);
  EXPECT_TRUE(b.controller->isOn);
  EXPECT_EQ(b.reported, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(b.knob->LocalPosition().x, 50.f);
  EXPECT_EQ(b.bg->GetColor(), kOn);
  // Progress ran past 1, yet the knob rests exactly on its end position with no overshoot.
  EXPECT_EQ(a.knob->LocalPosition().x, -50.f);
}

TEST_F(ToggleTest, IconsWithoutCanvasGroupsAreSwitchedInsteadOfFaded) {
  Switch s = MakeSwitch(root->GetTransform(), "Music", true, /*groups=*/false);
  root->SetActive(true);
  Frames(1);
  s.controller->Switching();
  // At speed 2 this is only a tenth of the switch, yet the icons have already changed places
  // completely.
  Frames(1, 0.05);
  EXPECT_FALSE(s.onIcons[0]->ActiveSelf());
  EXPECT_TRUE(s.offIcons[0]->ActiveSelf());
}

TEST_F(ToggleTest, DoYourStaffReportsTheCurrentState) {
  Switch s = MakeSwitch(root->GetTransform(), "Music", true);
  s.controller->setToggleListener([&](bool v) { s.reported.push_back(v); });
  root->SetActive(true);
  // Reports at once, with no press, no frame and no change of state.
  s.controller->DoYourStaff();
  EXPECT_EQ(s.reported, std::vector<bool>{true});
}

// ---- Typewriter ---------------------------------------------------------------------

TEST(TextTypeTest, TypesTheHeldTextAgainOnEveryEnable) {
  testing_support::EngineHarness h;
  eng::GameObject& go = eng::RectTransform::Create("Line").GetGameObject();
  go.SetActive(false);
  eng::Text& text = go.AddComponent<eng::Text>();
  text.SetText("Hi <b>you</b>");
  auto& typing = go.AddComponent<TextTypeAnimation>();
  typing.delay = 0.5f;
  typing.duration = 10;  // characters per second
  go.SetActive(true);
  // Enabling moves the label's text into str and empties the label, even before the delay has
  // passed.
  EXPECT_EQ(text.GetText(), "");
  h.Advance(0.45);
  EXPECT_EQ(text.GetText(), "");
  // 0.71 s in all, 0.21 s past the delay: about two characters at ten per second. The checks ask
  // only for a short, non-empty beginning of the text, so they do not depend on the exact frame.
  h.Advance(0.26);  // part of the way
  EXPECT_FALSE(text.GetText().empty());
  EXPECT_EQ(std::string("Hi <b>you</b>").rfind(text.GetText(), 0), 0u);
  EXPECT_LT(text.GetText().size(), 6u);
  // Now 0.71 s past the delay, time for seven characters. The full string has 13, so it is
  // complete only because the tags do not count as typed: Hi you has six.
  h.Advance(0.5);
  EXPECT_EQ(text.GetText(), "Hi <b>you</b>");
  go.SetActive(false);
  // Changed while disabled, so the next enable must read the label again and not retype the old
  // str.
  text.SetText("Bye");
  go.SetActive(true);
  EXPECT_EQ(typing.str, "Bye");
  // Covers the 0.5 s delay and the 0.3 s that three characters take.
  h.Advance(1.0);
  EXPECT_EQ(text.GetText(), "Bye");
}

}  // namespace
