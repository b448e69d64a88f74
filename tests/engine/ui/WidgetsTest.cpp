/*
 * Checks the interactive widgets by using them as a player would: the tests build a widget on a
 * canvas, inject taps, drags, text or keys, run a frame so that the event system hands them on,
 * and then compare the widget's state and the notices its listeners wrote down. Widgets placed at
 * {0, 0} lie under the centre of the 1080 x 1920 screen, which is where TapCentre strikes. Within
 * a test the state carries over from step to step, so later expectations depend on the earlier
 * input.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {
using eng::Vector2;

class WidgetsTest : public testing_support::EngineTest {
 protected:
  eng::EventSystem& es = eng::EventSystem::Get();
  eng::Canvas& canvas = uitest::MakeCanvas("Canvas");
  // Shared with the listener that MakeButton installs, which holds its own reference, so the log
  // stays valid as long as the button may still write to it.
  std::shared_ptr<std::vector<std::string>> clicks = std::make_shared<std::vector<std::string>>();

  void TapCentre() {
    es.Tap(uitest::Centre());
    Frames(1);
  }
};

TEST_F(WidgetsTest, ButtonRunsListenersInOrderWhileInteractable) {
  eng::Button& button = uitest::MakeButton(canvas.GetRectTransform(), "Button", {0, 0}, {200, 200}, clicks);
  std::vector<int> order;
  button.onClick.AddPersistentListener("Popup", "OnClickClose", [&] { order.push_back(0); });
  int second = 0;
  // The lambda reads `second` by reference when the click comes, by which time it holds the id
  // returned here. It therefore has to be declared before this statement.
  second = button.onClick.AddListener([&] {
    order.push_back(2);
    button.onClick.RemoveListener(second);  // removing itself during the call is fine
  });
  button.onClick.AddListener([&] { order.push_back(3); });
  TapCentre();
  // The removal in the middle of the call does not make the list skip the next listener: 3 still
  // follows 2. On the second tap 2 is gone.
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3}));  // persistent first, then run-time in order
  EXPECT_EQ(clicks->size(), 1u);
  TapCentre();
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 0, 3}));

  // Removes the run-time listeners, the click log of MakeButton among them. The persistent one
  // stays, and the disabled check below relies on it: a tap that got through would add another 0
  // to `order`.
  button.onClick.RemoveAllListeners();
  EXPECT_EQ(button.onClick.GetPersistentEventCount(), 1);
  EXPECT_EQ(button.onClick.GetPersistentMethodName(0), "OnClickClose");

  // A group that forbids interaction disables the button and shows its disabled look.
  auto& group = canvas.GetGameObject().AddComponent<eng::CanvasGroup>();
  group.SetInteractable(false);
  EXPECT_EQ(button.CurrentSelectionState(), eng::SelectionState::Disabled);
  EXPECT_EQ(button.TargetGraphic()->Tint(), button.Colors().disabledColor);
  TapCentre();
  // Still the five entries of the first two taps.
  EXPECT_EQ(order.size(), 5u);
  group.SetInteractable(true);
  EXPECT_NE(button.CurrentSelectionState(), eng::SelectionState::Disabled);

  // The pressed state lasts from pointer down to up, and is announced for an animator.
  auto states = std::make_shared<std::vector<eng::SelectionState>>();  // outlives the test body
  button.onStateChanged.AddListener([states](eng::SelectionState s) { states->push_back(s); });
  es.InjectPointerDown(uitest::Centre());
  Frames(1);
  EXPECT_TRUE(button.IsPressed());
  // Pointer 0 is the touch. It counts as over an object while it is down and no longer does after
  // the release.
  EXPECT_TRUE(es.IsPointerOverGameObject(0));
  es.InjectPointerUp(uitest::Centre());
  Frames(1);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_FALSE(es.IsPointerOverGameObject(0));
  ASSERT_FALSE(states->empty());
  // The listener was added just before the press, so the first state it hears of has to be
  // Pressed.
  EXPECT_EQ(states->front(), eng::SelectionState::Pressed);

  // A clone keeps the persistent listener only.
  eng::GameObject& copy = eng::GameObject::Instantiate(button.GetGameObject(), &canvas.GetTransform());
  EXPECT_EQ(copy.GetComponent<eng::Button>()->onClick.GetPersistentEventCount(), 1);
  EXPECT_EQ(copy.GetComponent<eng::Button>()->onClick.ListenerCount(), 0);
}

TEST_F(WidgetsTest, AClonedToggleDrivesItsOwnCheckMark) {
  eng::Image& box = uitest::MakeImage(canvas.GetRectTransform(), "Box", {0, 0}, {200, 200});
  auto& toggle = box.GetGameObject().AddComponent<eng::Toggle>();
  eng::Image& check = uitest::MakeImage(box.GetRectTransform(), "Check", {0, 0}, {50, 50});
  toggle.SetGraphic(&check);
  toggle.SetTargetGraphic(&box);
  eng::GameObject& copy = eng::GameObject::Instantiate(box.GetGameObject(), &canvas.GetTransform());
  auto* copied = copy.GetComponent<eng::Toggle>();
  auto* copiedCheck = copy.GetTransform().Find("Check")->GetGameObject().GetComponent<eng::Image>();
  // The graphics the toggle points to lie inside the copied tree, so the clone must refer to the
  // copies. If it kept the old pointers, switching the clone would change the original's check
  // mark.
  EXPECT_EQ(copied->GetGraphic(), copiedCheck);
  EXPECT_EQ(copied->TargetGraphic(), copy.GetComponent<eng::Image>());
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneToggleOn) {
  eng::RectTransform& row = eng::RectTransform::Create("Row", &canvas.GetRectTransform());
  auto& group = row.GetGameObject().AddComponent<eng::ToggleGroup>();
  std::vector<eng::Toggle*> toggles;
  std::vector<std::string> changes;
  // The toggles sit at -300, 0 and 300 from the centre, which is 240, 540 and 840 on the screen.
  // Being 200 wide, they do not overlap, so a tap at 540 + 300 reaches the third one alone.
  for (int i = 0; i < 3; ++i) {
    eng::Image& image =
        uitest::MakeImage(row, "T" + std::to_string(i), {-300.f + 300.f * static_cast<float>(i), 0}, {200, 200});
    auto& t = image.GetGameObject().AddComponent<eng::Toggle>();
    eng::Image& check = uitest::MakeImage(image.GetRectTransform(), "Check", {0, 0}, {50, 50});
    // The check mark lies on top of the toggle's image; without this it would be a target for the
    // pointer itself.
    check.SetRaycastTarget(false);
    t.SetGraphic(&check);
    t.SetGroup(&group);
    // `i` is copied because the loop variable changes and ends before the listener runs. The
    // listener is in place before the first frame, so the group's own choice at the start is
    // logged as "0+".
    t.onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(&t);
  }
  Frames(1);  // the group turns its first toggle on when it starts
  EXPECT_TRUE(toggles[0]->IsOn());
  EXPECT_EQ(toggles[0]->GetGraphic()->Tint().a, 1.f);
  EXPECT_EQ(toggles[1]->GetGraphic()->Tint().a, 0.f);

  es.Tap({540 + 300, 960});
  Frames(1);
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  es.Tap({540 + 300, 960});  // the last one on cannot be clicked off
  Frames(1);
  EXPECT_TRUE(toggles[2]->IsOn());
  // The old toggle goes off before the new one comes on, and the refused click on the last one
  // leaves no entry.
  EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));

  group.SetAllowSwitchOff(true);
  es.Tap({540 + 300, 960});
  Frames(1);
  EXPECT_FALSE(group.AnyTogglesOn());
  // Turns the toggle on without a notice, so the newest entry is still the "2-" from the tap
  // before.
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes.back(), "2-");
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsThePointer) {
  eng::Image& back = uitest::MakeImage(canvas.GetRectTransform(), "Slider", {0, 0}, {400, 40});
  auto& slider = back.GetGameObject().AddComponent<eng::Slider>();
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &back.GetRectTransform());
  slider.SetFillRect(&fill);
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // The range has to be widened before the value is set, as a value is clamped to the range in
  // force: 12 becomes 10. Widening it sends no notice, since the value stays the same.
  slider.SetMaxValue(10);
  slider.SetValue(12);
  EXPECT_EQ(slider.Value(), 10);
  slider.SetWholeNumbers(true);
  slider.SetValue(3.6f);
  EXPECT_EQ(slider.Value(), 4);
  // The fill's right anchor is the value's share of the range: 4 of 0 to 10 is 0.4.
  EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.4f);
  slider.SetValue(4.2f);  // rounds to the same value: no notice
  EXPECT_EQ(values, (std::vector<float>{10, 4}));

  // Pressing at three quarters of the width, then dragging to the left end.
  es.InjectPointerDown({540 + 100, 960});
  Frames(1);
  EXPECT_FLOAT_EQ(slider.Value(), 8);  // 7.5 rounds half away from zero
  // The pointer is now far left of the slider, but the drag goes on and the value stops at the
  // minimum. Move and release are handled in this order within one frame.
  es.InjectPointerMove({0, 960});
  es.InjectPointerUp({0, 960});
  Frames(1);
  EXPECT_FLOAT_EQ(slider.Value(), 0);

  // The current 0 falls below the new minimum and is raised to it.
  slider.SetMinValue(5);  // the value follows the new range
  EXPECT_EQ(slider.Value(), 5);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextWithinItsRules) {
  eng::Image& box = uitest::MakeImage(canvas.GetRectTransform(), "Input", {0, 0}, {400, 100});
  auto& field = box.GetGameObject().AddComponent<eng::InputField>();
  auto& label = eng::RectTransform::Create("Text", &box.GetRectTransform()).GetGameObject().AddComponent<eng::Text>();
  auto& placeholder =
      eng::RectTransform::Create("Placeholder", &box.GetRectTransform()).GetGameObject().AddComponent<eng::Text>();
  field.SetTextComponent(&label);
  field.SetPlaceholder(&placeholder);
  field.SetCharacterLimit(6);
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

  // Injected ahead of the tap, so it comes before the focus and is lost; the text checked below
  // holds none of it.
  es.InjectText("ignored");  // not focused yet
  TapCentre();
  ASSERT_TRUE(field.IsFocused());
  // Three syllables and four letters are seven characters for a limit of six: what fits is kept
  // and the final d is dropped. In UTF-8 the kept text is 12 bytes long.
  es.InjectText("닉네임abcd");  // the limit counts characters, not bytes
  Frames(1);
  EXPECT_EQ(field.GetText(), "닉네임abc");
  EXPECT_EQ(label.GetText(), "닉네임abc");
  EXPECT_FALSE(placeholder.Enabled());
  // Both keys are handled in order within one frame, so the edit ends with the c already deleted.
  es.InjectKey(eng::KeyCode::Backspace);
  es.InjectKey(eng::KeyCode::Return);
  Frames(1);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"닉네임ab"}));

  // Number fields keep digits; leaving the field by tapping elsewhere ends the edit.
  field.SetContentType(eng::InputField::ContentType::IntegerNumber);
  // Changing the type filters the text already there. It held no digits, so it becomes empty and
  // the placeholder returns.
  EXPECT_EQ(field.GetText(), "");
  EXPECT_TRUE(placeholder.Enabled());
  TapCentre();
  // The unsuitable characters are dropped one by one and the rest is kept: x and the point go,
  // -1234 remains.
  es.InjectText("-12x3.4");
  Frames(1);
  EXPECT_EQ(field.GetText(), "-1234");
  // Well outside the field, which covers 340 to 740 by 910 to 1010.
  es.Tap({10, 10});
  Frames(1);
  EXPECT_EQ(ended.back(), "-1234");
  EXPECT_THROW(field.SetCharacterLimit(-1), std::invalid_argument);
}

TEST_F(WidgetsTest, InputFieldTypesAtItsCaretAndReplacesItsSelection) {
  eng::Image& box = uitest::MakeImage(canvas.GetRectTransform(), "Input", {0, 0}, {400, 100});
  auto& field = box.GetGameObject().AddComponent<eng::InputField>();
  auto& label = eng::RectTransform::Create("Text", &box.GetRectTransform()).GetGameObject().AddComponent<eng::Text>();
  field.SetTextComponent(&label);
  // The caret's object lies before the text, over its rectangle.
  ASSERT_EQ(box.GetGameObject().Children().size(), 2u);
  EXPECT_EQ(box.GetGameObject().Children()[0]->Name(), "Caret");
  field.SetText("1234");

  TapCentre();  // focusing selects the whole text
  EXPECT_EQ(field.SelectionAnchorPosition(), 0);
  EXPECT_EQ(field.SelectionFocusPosition(), 4);
  // While a selection shows, the caret does not.
  EXPECT_FALSE(field.CaretVisible());
  // One input and the state expected after it. The steps run on the same field, each starting from
  // the text and caret the last one left, so inserting or moving a step changes what those behind
  // it must expect.
  struct Step {
    std::string typed;  // text, or one of "<" (left), ">" (right), "bs", "del", "end", "home+"
    std::string text;
    int anchor, caret;
  };
  // Anchor and caret are equal when nothing is selected. After "home+" they are 1 and 0, so the
  // "a" is selected from its right end; the left arrow then drops the selection at its left end
  // instead of moving a step further. The right arrow at the end of the text stays where it is.
  const std::vector<Step> steps = {
      {"ab", "ab", 2, 2},  // typing replaces the selection
      {"<", "ab", 1, 1},    {"X", "aXb", 2, 2}, {"bs", "ab", 1, 1}, {"del", "a", 1, 1},
      {"home+", "a", 1, 0}, {"<", "a", 0, 0},   {"end", "a", 1, 1}, {">", "a", 1, 1},
      {"home+", "a", 1, 0}, {"del", "", 0, 0},  // a selection goes whole
  };
  for (const Step& step : steps) {
    if (step.typed == "<")
      es.InjectKey(eng::KeyCode::LeftArrow);
    else if (step.typed == ">")
      es.InjectKey(eng::KeyCode::RightArrow);
    else if (step.typed == "bs")
      es.InjectKey(eng::KeyCode::Backspace);
    else if (step.typed == "del")
      es.InjectKey(eng::KeyCode::Delete);
    else if (step.typed == "end")
      field.MoveTextEnd(false);
    else if (step.typed == "home+")
      field.MoveTextStart(true);
    else
      es.InjectText(step.typed);
    // Injected keys and text need this frame to reach the field; the two Move calls act on the
    // field directly.
    Frames(1);
    EXPECT_EQ(field.GetText(), step.text) << step.typed;
    EXPECT_EQ(field.SelectionAnchorPosition(), step.anchor) << step.typed;
    EXPECT_EQ(field.CaretPosition(), step.caret) << step.typed;
  }

  // A number field takes a sign only in front of everything.
  field.SetContentType(eng::InputField::ContentType::IntegerNumber);
  es.InjectText("12");
  Frames(1);
  // Puts the caret in front of the 1, the one place where the sign is accepted. After typing it,
  // the caret stands behind the sign, so the second minus is refused.
  field.MoveTextStart(false);
  es.InjectText("-");
  Frames(1);
  EXPECT_EQ(field.GetText(), "-12");
  es.InjectText("-");
  field.MoveTextEnd(false);
  // The sign is refused after other characters, but the digit that comes with it still enters: -12
  // becomes -123.
  es.InjectText("-3");
  Frames(1);
  EXPECT_EQ(field.GetText(), "-123");
  EXPECT_THROW(field.SetCaretWidth(0), std::invalid_argument);
  EXPECT_THROW(field.SetCaretBlinkRate(-1), std::invalid_argument);
}

TEST_F(WidgetsTest, TheCaretBlinksOnTheUnscaledClockAndShowsAgainOnEveryEdit) {
  eng::Image& box = uitest::MakeImage(canvas.GetRectTransform(), "Input", {0, 0}, {400, 100});
  auto& field = box.GetGameObject().AddComponent<eng::InputField>();
  field.SetTextComponent(
      &eng::RectTransform::Create("Text", &box.GetRectTransform()).GetGameObject().AddComponent<eng::Text>());
  EXPECT_FALSE(field.CaretVisible());  // not focused
  field.SetCaretBlinkRate(0.85f);      // one blink in 1/0.85 s, lit for its first half
  // Game time stands still from here on, so a caret that still blinks must follow the unscaled
  // clock.
  Engine().SetTimeScale(0);
  TapCentre();
  ASSERT_TRUE(field.IsFocused());
  const double period = 1.0 / 0.85;
  // Seconds after focusing, and whether the caret shows then.
  const std::vector<std::pair<double, bool>> timeline = {{0.1, true},  {0.5, true},          {0.65, false},
                                                         {1.1, false}, {period + 0.1, true}, {period + 0.7, false}};
  double now = 0;
  for (const auto& [at, lit] : timeline) {
    // The timeline holds times since focusing, while a frame takes a step, hence the difference.
    Frames(1, at - now);
    now = at;
    EXPECT_EQ(field.CaretVisible(), lit) << at;
  }
  es.InjectText("7");  // dark a moment ago: an edit lights it at once
  Frames(1, 0.001);
  EXPECT_TRUE(field.CaretVisible());
  // At the old rate, 0.8 s after the edit would fall into the dark half, so a lit caret here shows
  // that zero stops the blinking.
  field.SetCaretBlinkRate(0);  // steady
  Frames(1, 0.8);
  EXPECT_TRUE(field.CaretVisible());
  // Takes effect at once, with no frame in between.
  field.DeactivateInputField();
  EXPECT_FALSE(field.CaretVisible());
}

TEST_F(WidgetsTest, ImageFillAndNativeSize) {
  eng::Image& image = uitest::MakeImage(canvas.GetRectTransform(), "Icon", {0, 0}, {10, 10});
  // Values outside 0 to 1 are clamped without an error, here from above and then from below.
  image.SetFillAmount(1.5f);
  EXPECT_EQ(image.FillAmount(), 1.f);
  image.SetFillAmount(-2);
  EXPECT_EQ(image.FillAmount(), 0.f);
  image.SetSprite(eng::Sprite::Make("item_Coin", {64, 32}, {0.5f, 0.5f}, 50));
  image.SetNativeSize();  // 64 x 32 pixels at 50 per unit on a canvas of 100 per unit
  // Pixels over the sprite's density times the canvas's: 64 / 50 x 100 = 128, and 32 / 50 x 100 =
  // 64.
  EXPECT_EQ(image.GetRectTransform().Size(), Vector2(128, 64));
  EXPECT_EQ(image.SpriteKey(), "item_Coin");
  // A key without art is no error: the image gets a placeholder that carries the key as its name.
  // An empty key is refused instead.
  image.SetSpriteKey("NoArt");
  EXPECT_TRUE(image.GetSprite()->placeholder);
  EXPECT_EQ(image.GetSprite()->name, "NoArt");
  EXPECT_THROW(image.SetSpriteKey(""), std::invalid_argument);
  EXPECT_THROW(image.SetFillOrigin(4), std::invalid_argument);
}

}  // namespace
