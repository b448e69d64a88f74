/*
 * Drives the cheat panel on a running engine. A test opens it through the fixture's Open, which
 * also runs the frame that wires the panel, then works it by typing, pressing buttons or injecting
 * pointer events. Results are read back from the panel's texts, the captured log, the game clock
 * and the object tree. Frames and Advance move the engine on between the steps, so most checks
 * depend on how much time has passed. The last test also needs the popup layer, because closing
 * the panel hands the added items to another popup.
 */
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cheats/CheatPopupLauncher.h"
#include "game/cheats/XXX_CheatPopup.h"
#include "game/core/TimeSystem.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/cheats/CheatTestSupport.h"

#include <gtest/gtest.h>

namespace {

using cheat_test::CheatPopupTest;

TEST_F(CheatPopupTest, TheLauncherOpensOnePanelWithItsSectionsInOrder) {
  XXX_CheatPopup& panel = Open();
  // Opening again while the panel exists must leave a single object and log the second message,
  // not build another panel.
  CheatPopupLauncher::Open();
  Frames(1);
  EXPECT_EQ(eng::GameObject::FindObjectsOfType<XXX_CheatPopup>().size(), 1u);
  EXPECT_EQ(logs.Count("[CheatPopupLauncher] Cheat popup opened successfully."), 1);
  EXPECT_EQ(logs.Count("[CheatPopupLauncher] Cheat popup is already open"), 1);

  EXPECT_EQ(TextAt("XXX_CheatPopup/Background/Header/Title"), "치트 메뉴");
  EXPECT_EQ(TextAt("XXX_CheatPopup/Background/Header/CloseBtn/Text"), "✕");
  const eng::GameObject* content = eng::GameObject::Find("XXX_CheatPopup/Background/ScrollView/Viewport/Content");
  ASSERT_NE(content, nullptr);
  // The names are collected in child order, so this comparison fails on a moved section as well as
  // on a missing one.
  std::vector<std::string> sections;
  for (const auto& child : content->Children()) sections.push_back(child->Name());
  EXPECT_EQ(sections, (std::vector<std::string>{
                          "StarCount Section", "Dice Section", "Slot Section", "Scene Transition Section",
                          "Item Section", "Time Section", "Collection Section", "Booster Section", "Event Section",
                          "Reset Data Section", "Unlock All Content Section", "Clear Stage Section"}));
  EXPECT_EQ(TextAt("XXX_CheatPopup/Background/ScrollView/Viewport/Content/Dice Section/TitleRow/SectionTitle"),
            "[주사위 치트]");
  // The toast is the canvas's last child, hidden until a command reports.
  const auto& top = panel.GetGameObject().Children();
  EXPECT_EQ(top.back()->Name(), "Toast");
  EXPECT_FALSE(top.back()->ActiveSelf());
  // Wired on its first frame: the inputs hold their starting texts.
  EXPECT_EQ(panel.starCountInput.TryGet()->GetText(), "1");
  EXPECT_EQ(panel.itemAmountInput.TryGet()->GetText(), "1");
  EXPECT_EQ(panel.boosterDurationInput.TryGet()->GetText(), "30");
  EXPECT_EQ(panel.starCountText.TryGet()->GetText(), "현재 별 개수:\n3");
}

TEST_F(CheatPopupTest, TheSectionsStackAndScrollUnderTheHeader) {
  Open();
  Frames(1);
  auto* content = dynamic_cast<eng::RectTransform*>(
      &eng::GameObject::Find("XXX_CheatPopup/Background/ScrollView/Viewport/Content")->GetTransform());
  // Screen y grows upwards, so each section's top edge, y + height, must lie below the bottom edge
  // of the one before. The huge start value lets the first section pass.
  float above = 1e9f;
  for (const auto& child : content->GetGameObject().Children()) {
    const eng::Rect r = dynamic_cast<eng::RectTransform&>(child->GetTransform()).ScreenRect();
    EXPECT_LT(r.y + r.height, above) << child->Name() << " overlaps the section above it";
    EXPECT_GT(r.height, 100.f) << child->Name();
    above = r.y;
  }
  // The content is taller than the screen; a drag upwards brings the lower sections in.
  EXPECT_GT(content->GetRect().height, 1920.f);
  const float before = content->AnchoredPosition().y;
  eng::EventSystem& events = eng::EventSystem::Get();
  // The pointer climbs from y = 600 to 1400 in eight moves of 100 with a frame after each, so the
  // panel sees a continuous drag and not one jump.
  events.InjectPointerDown({540.f, 600.f});
  Frames(1);
  for (float y = 700.f; y <= 1400.f; y += 100.f) {
    events.InjectPointerMove({540.f, y});
    Frames(1);
  }
  events.InjectPointerUp({540.f, 1400.f});
  Frames(30);
  // The pointer travelled 800; asking for more than 500 keeps the test from depending on the exact
  // ratio of drag to scroll.
  EXPECT_GT(content->AnchoredPosition().y, before + 500.f);
}

TEST_F(CheatPopupTest, ButtonsAreNeverLowerThan100AndDiceButtonsShareTheScreenWidth) {
  XXX_CheatPopup& panel = Open();
  eng::RectTransform& row = eng::RectTransform::Create("Row", &panel.GetGameObject().GetTransform());
  // Asks for a height of 60, below the floor, so both the rect and the layout element must report
  // 100 instead.
  eng::Button& low = panel.CreateButtonInRow(row, "x", 200.f, 60.f, {0.5f, 0.5f, 0.5f, 1.f});
  auto* rect = dynamic_cast<eng::RectTransform*>(&low.GetGameObject().GetTransform());
  EXPECT_FLOAT_EQ(rect->SizeDelta().y, 100.f);
  EXPECT_FLOAT_EQ(low.GetGameObject().GetComponent<eng::LayoutElement>()->PreferredHeight(), 100.f);
  // On the 1080-pixel screen each of the six asks for (1080 - 100) / 6 - 10, at least 60.
  const eng::LayoutElement* dice = panel.dice1Buttons[0].TryGet()->GetGameObject().GetComponent<eng::LayoutElement>();
  // (1080 - 100) / 6 - 10 is about 153.33, well above the minimum of 60, so the formula decides
  // here and not the floor.
  EXPECT_NEAR(dice->PreferredWidth(), (1080.f - 100.f) / 6.f - 10.f, 0.01f);
  EXPECT_FLOAT_EQ(dice->MinWidth(), 60.f);
  EXPECT_FLOAT_EQ(dice->FlexibleWidth(), 1.f);
}

TEST_F(CheatPopupTest, InputFieldsTypeNumbersWithACyanCaretAndPutTheCaretAtTheEndWhenSelected) {
  XXX_CheatPopup& panel = Open();
  eng::RectTransform& row = eng::RectTransform::Create("Row", &panel.GetGameObject().GetTransform());
  eng::InputField& field = panel.CreateInputFieldInRow(row, "hours", 200.f, 100.f);
  EXPECT_EQ(field.GetKeyboardType(), eng::InputField::KeyboardType::NumberPad);
  EXPECT_FALSE(field.ShouldHideMobileInput());
  EXPECT_FALSE(field.ReadOnly());
  EXPECT_EQ(field.CaretColor(), eng::Color(0, 1, 1, 1));
  EXPECT_EQ(field.CaretWidth(), 2);
  EXPECT_FLOAT_EQ(field.CaretBlinkRate(), 0.85f);
  EXPECT_EQ(field.SelectionColor(), eng::Color(0.65f, 0.8f, 1, 0.5f));
  EXPECT_EQ(field.GetText(), "");
  // The placeholder comes back as a general graphic, so the cast also proves that the hint is a
  // text.
  const auto* hint = dynamic_cast<const eng::Text*>(field.Placeholder());
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetText(), "hours");
  EXPECT_EQ(hint->GetFontStyle(), eng::Text::FontStyle::Italic);
  // An empty run list must stop the test here, since the next line indexes the first run.
  ASSERT_FALSE(hint->Runs().empty());
  EXPECT_TRUE(hint->Runs()[0].italic);
  EXPECT_EQ(hint->GetColor(), eng::Color(0.5f, 0.5f, 0.5f, 0.5f));

  // Selecting the field focuses it with the caret after the last digit and nothing selected.
  field.SetText("123");
  eng::EventSystem::Get().SetSelectedGameObject(&field.GetGameObject());
  EXPECT_TRUE(field.IsFocused());
  EXPECT_EQ(field.CaretPosition(), 3);
  EXPECT_FALSE(field.HasSelection());
  EXPECT_TRUE(field.CaretVisible());
  // Typing proves where the caret is: at the start the result would be "4123", and with the old
  // text selected it would be "4". The text is read after a frame has handled the injected input.
  eng::EventSystem::Get().InjectText("4");
  Frames(1);
  EXPECT_EQ(field.GetText(), "1234");
}

TEST_F(CheatPopupTest, ANewToastReplacesTheRunningOneAndTheToastEndsAfterItsFadesAndHold) {
  XXX_CheatPopup& panel = Open();
  eng::GameObject* toast = panel.toastObj.TryGet();
  panel.ShowToast("first");
  EXPECT_TRUE(toast->ActiveSelf());
  // One second in, the fade-in is over and the toast is in its hold at full alpha.
  Advance(1.0);
  EXPECT_FLOAT_EQ(panel.toastGroup.TryGet()->Alpha(), 1.f);
  panel.ShowToast("second");  // within 2.1 s of the first: at once, from the start
  EXPECT_EQ(panel.toastText.TryGet()->GetText(), "second");
  // One frame into the second toast the alpha is below one half, so its fade starts again and does
  // not carry on from the full alpha of the first.
  Frames(1);
  EXPECT_LT(panel.toastGroup.TryGet()->Alpha(), 0.5f);
  // Afterwards about 2.9 s have passed since the first toast. If that one were still running, its
  // end would have hidden the object by now.
  Advance(1.9);
  EXPECT_TRUE(toast->ActiveSelf());  // 2.1 s from the second toast it is still up
  // This brings the second toast to a little over 2.2 s, past its fades and hold, so the object
  // must be inactive with its alpha back at 0.
  Advance(0.3);
  EXPECT_FALSE(toast->ActiveSelf());
  EXPECT_FLOAT_EQ(panel.toastGroup.TryGet()->Alpha(), 0.f);
}

TEST_F(CheatPopupTest, TheClockLineFollowsTheGameClockEveryFrame) {
  XXX_CheatPopup& panel = Open();
  // The typed amount is positive and the button supplies the minus sign, so day 10 becomes day 9
  // and the toast reads -1.
  SetInput(panel.dayInput, "1");
  Press(panel.subDayButton);
  // The same frame: the command refreshes the line itself.
  EXPECT_EQ(panel.currentTimeText.TryGet()->GetText(),
            "Current Time:\n" + TimeSystem::GetCurTime().ToString("yyyy-MM-dd HH:mm:ss"));
  EXPECT_EQ(TimeSystem::GetCurTime().Day(), 9);
  EXPECT_EQ(panel.toastText.TryGet()->GetText(), "시간 -1 일");
  EXPECT_TRUE(logs.Contains("[Cheat] Time modified by -1 일"));
  // Blanks and a plus sign are accepted in the amount: " +2 " moves the hour from 12 to 14.
  SetInput(panel.hourInput, " +2 ");
  Press(panel.addHourButton);
  EXPECT_EQ(TimeSystem::GetCurTime().Hour(), 14);
  Frames(1);
  EXPECT_EQ(panel.currentTimeText.TryGet()->GetText(),
            "Current Time:\n" + TimeSystem::GetCurTime().ToString("yyyy-MM-dd HH:mm:ss"));
  // A failed input or a shift the date cannot hold leaves the clock where it is.
  const eng::DateTime before = TimeSystem::GetCurTime();
  SetInput(panel.hourInput, "x");
  Press(panel.addHourButton);
  EXPECT_EQ(panel.toastText.TryGet()->GetText(), "잘못된 시간 입력입니다!");
  // This is the largest int, so it parses; the failure comes from adding that many days to a date.
  // The toast is matched by its prefix alone, since rfind(..., 0) == 0 means "starts with".
  SetInput(panel.dayInput, "2147483647");
  Press(panel.addDayButton);
  EXPECT_EQ(panel.toastText.TryGet()->GetText().rfind("오류: ", 0), 0u);
  EXPECT_TRUE(logs.Contains("[Cheat] Error modifying time: "));
  // The game clock may run on between the two reads, so the difference is held under a second and
  // not compared with zero.
  EXPECT_LT((TimeSystem::GetCurTime() - before).TotalSeconds(), 1.0);
}

TEST_F(CheatPopupTest, ClosingShowsTheAddedItemsInTheRewardPopupInOrder) {
  PopupPrefabs::RegisterAll(Engine().Service<eng::Assets>());
  // Init is a task, so the engine has to run until it completes. Closing the panel later relies on
  // this layer to show the reward popup.
  eng::Task<void> layer = PopupManager::Instance()->Init();
  ASSERT_TRUE(RunUntil([&] { return layer.IsCompleted(); }, 5));
  {
    // The block ends the life of this reference together with the panel, which is gone after
    // ClosePopup and two frames.
    XXX_CheatPopup& panel = Open();
    panel.ClosePopup();
    Frames(2);
    EXPECT_EQ(eng::GameObject::FindObjectOfType<XXX_CheatPopup>(), nullptr);
    EXPECT_EQ(eng::GameObject::FindObjectOfType<RewardPopup>(), nullptr);  // nothing added, no popup
  }
  XXX_CheatPopup& panel = Open();
  ChooseItem(panel, "Dice");
  SetInput(panel.itemAmountInput, "5");
  Press(panel.addItemButton);
  ChooseItem(panel, "Coin_A");
  SetInput(panel.itemAmountInput, "300");
  Press(panel.addItemButton);
  EXPECT_EQ(panel.toastText.TryGet()->GetText(), "300개 x Coin_A 추가됨");
  // Two rewards in the order they were added, and none left from the first panel. The size check
  // guards the indexing below.
  ASSERT_EQ(panel.addedRewards.size(), 2u);
  EXPECT_EQ(panel.addedRewards[0].type, E_ItemType::Dice);
  EXPECT_EQ(panel.addedRewards[1].amount, 300);
  // Goes through the real header button, found by its path under the panel, so the button's wiring
  // is tested along with the closing.
  Press(panel.GetGameObject()
            .GetTransform()
            .Find("Background/Header/CloseBtn")
            ->GetGameObject()
            .GetComponent<eng::Button>());
  // The reward popup may take several frames to appear, so the test polls for up to 3 seconds
  // before it reads the row count.
  ASSERT_TRUE(RunUntil([] { return eng::GameObject::FindObjectOfType<RewardPopup>() != nullptr; }, 3));
  EXPECT_EQ(eng::GameObject::FindObjectOfType<XXX_CheatPopup>(), nullptr);
  EXPECT_EQ(eng::GameObject::FindObjectOfType<RewardPopup>()->RowCount(), 2);
}

}  // namespace
