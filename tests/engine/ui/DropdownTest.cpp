/*
 * Checks a dropdown's options, its chosen value, its change notifications and the list it opens.
 * Make builds the widget tree by hand and connects the value listener to the fixture's changes
 * list, so each test must call it before using caption or changes. The tests then act through the
 * value setters, taps or row toggles, and compare the caption, the rows and the recorded
 * notifications.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

class DropdownTest : public testing_support::EngineTest {
 protected:
  eng::Canvas& canvas = uitest::MakeCanvas("Canvas");

  // A dropdown in the middle of the screen: caption, and a template list with one item row.
  eng::Dropdown& Make() {
    // The box is centred on the screen, so a tap at uitest::Centre() lands on it.
    eng::Image& box = uitest::MakeImage(canvas.GetRectTransform(), "Dropdown", {0, 0}, {400, 100});
    caption =
        &uitest::MakeBox(box.GetRectTransform(), "Label", {0, 0}, {380, 90}).GetGameObject().AddComponent<eng::Text>();
    eng::RectTransform& list = uitest::MakeBox(box.GetRectTransform(), "Template", {0, -200}, {400, 300});
    eng::RectTransform& content = uitest::MakeBox(list, "Content", {0, 0}, {400, 70});
    eng::RectTransform& item = uitest::MakeBox(content, "Item", {0, 0}, {400, 70});
    item.GetGameObject().AddComponent<eng::Image>();
    eng::Text& label = uitest::MakeBox(item, "Item Label", {0, 0}, {380, 60}).GetGameObject().AddComponent<eng::Text>();
    // The rows shown later are copies of this item, handed out as toggles, so the item needs this
    // component.
    item.GetGameObject().AddComponent<eng::Toggle>();
    auto& d = box.GetGameObject().AddComponent<eng::Dropdown>();
    d.SetCaptionText(caption);
    d.SetItemText(&label);
    d.SetTemplate(&list);
    d.onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    return d;
  }

  eng::Text* caption = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownTest, OptionsValueAndCaption) {
  eng::Dropdown& d = Make();
  EXPECT_FALSE(d.Template()->GetGameObject().ActiveSelf());  // hidden until opened
  EXPECT_EQ(caption->GetText(), "");
  // Filling an empty list selects index 0 and updates the caption without a notification; the
  // changes list checked below holds no 0.
  d.AddOptions({"a", "b", "c"});
  EXPECT_EQ(d.Value(), 0);
  EXPECT_EQ(caption->GetText(), "a");
  d.SetValue(2);
  d.SetValue(2);   // no change, no call
  d.SetValue(10);  // clamped to the last option
  d.SetValueWithoutNotify(1);
  // Three options make 2 the last index, so SetValue(10) clamps to the value already set and
  // notifies nobody. The silent change to 1 shows only in the caption.
  EXPECT_EQ(changes, (std::vector<int>{2}));
  EXPECT_EQ(caption->GetText(), "b");
  d.ClearOptions();
  EXPECT_EQ(d.Value(), 0);
  EXPECT_EQ(caption->GetText(), "");
}

TEST_F(DropdownTest, AClickShowsOneToggleRowPerOptionAndARowChooses) {
  eng::Dropdown& d = Make();
  d.AddOptions({"<color=#FF0000>red</color>", "green", "blue"});
  // Set silently, so that changes holds just the later choice of a row.
  d.SetValueWithoutNotify(1);
  eng::EventSystem::Get().Tap(uitest::Centre());
  Frames(1);
  ASSERT_TRUE(d.IsExpanded());
  EXPECT_TRUE(d.Template()->GetGameObject().ActiveSelf());
  const std::vector<eng::Toggle*> rows = d.ShownItems();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0]->IsOn());
  EXPECT_TRUE(rows[1]->IsOn());  // the chosen one
  EXPECT_EQ(
      rows[2]->GetGameObject().GetTransform().Find("Item Label")->GetGameObject().GetComponent<eng::Text>()->GetText(),
      "blue");
  auto* second = dynamic_cast<eng::RectTransform*>(&rows[1]->GetGameObject().GetTransform());
  // One row is 70 high, so the second sits 70 below the first.
  EXPECT_FLOAT_EQ(second->AnchoredPosition().y, -70.f);  // stacked downwards
  // Switching a row on is enough to choose it: the value changes, the listener runs and the list
  // counts as closed, all before the next frame.
  rows[2]->SetIsOn(true);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.Value(), 2);
  EXPECT_EQ(changes, (std::vector<int>{2}));
  // The template and the rows are checked only after a frame, unlike the expanded state.
  Frames(1);
  EXPECT_FALSE(d.Template()->GetGameObject().ActiveSelf());
  EXPECT_TRUE(d.ShownItems().empty());
  // Opened again and clicked again: closed with the value unchanged.
  d.Show();
  eng::EventSystem::Get().Tap(uitest::Centre());
  Frames(1);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.Value(), 2);
}

}  // namespace
