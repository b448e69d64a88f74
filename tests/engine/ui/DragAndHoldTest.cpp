/*
 * Drives the event system with injected pointer events, steps frames on the manual clock and
 * checks what the receiving objects saw. Input is injected first and takes effect when a frame
 * runs, so the assertions come after a call to Frames. Recorder keeps one ordered log across the
 * handlers it implements, which lets a test compare a whole press-to-release sequence at once.
 * HoldRepeater builds its own repeat timer from down and up events, and its firing times are
 * compared with the press time held by the event system.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {
using eng::PointerEventData;
using eng::Vector2;

// Writes every pointer event it receives, with the position.
class Recorder : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler,
                 public eng::IInitializePotentialDragHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler {
 public:
  std::vector<std::string> log;
  // Stays at -1 until a press arrives, so a missed press cannot pass for a press at time zero.
  double pressTime = -1;

  void OnPointerDown(PointerEventData& e) override {
    Write("down", e);
    pressTime = e.pressTime;
  }
  void OnPointerUp(PointerEventData& e) override { Write("up", e); }
  void OnPointerClick(PointerEventData& e) override { Write("click", e); }
  void OnPointerEnter(PointerEventData& e) override { Write("enter", e); }
  void OnPointerExit(PointerEventData& e) override { Write("exit", e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Write("init", e); }
  void OnBeginDrag(PointerEventData& e) override { Write("begin", e); }
  void OnDrag(PointerEventData& e) override { Write("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Write("end", e); }

 private:
  void Write(const char* what, const PointerEventData& e) {
    // Only x is kept, cut to a whole number, so a test tells events apart by moving the pointer
    // horizontally: a press at (400, 960) is logged as "down@400".
    log.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(e.position.x)));
  }
};

class DragAndHoldTest : public testing_support::EngineTest {
 protected:
  // Both references are bound while the fixture is constructed, after the EngineTest base and
  // before any SetUp or test body runs.
  eng::EventSystem& es = eng::EventSystem::Get();
  eng::Canvas& canvas = uitest::MakeCanvas("Canvas");
};

TEST_F(DragAndHoldTest, DragSequenceStartsAtTheThresholdAndEndsAtRelease) {
  eng::Image& pad = uitest::MakeImage(canvas.GetRectTransform(), "Pad", {0, 0}, {600, 200});
  auto& rec = pad.GetGameObject().AddComponent<Recorder>();
  // The pad is 600 wide around x = 540, so it spans 240 to 840 and the pointer stays over it
  // throughout. The final exit therefore comes from the release, not from leaving the pad.
  const float y = 960;
  es.InjectPointerDown({400, y});
  Frames(1);
  es.InjectPointerMove({405, y});  // under the 10 px threshold
  Frames(1);
  es.InjectPointerMove({420, y});
  Frames(1);
  // The move and the release share one frame and differ in position. Both positions must still be
  // reported, as drag@450 and drag@460.
  es.InjectPointerMove({450, y});
  es.InjectPointerUp({460, y});
  Frames(1);
  // The move to 405 leaves no entry, and begin carries 420, where the threshold was passed, not
  // the press position. The click still arrives after a drag because the pad itself is under the
  // pointer at release, and it comes between up and end.
  const std::vector<std::string> expected = {"enter@400", "down@400", "init@400",  "begin@420", "drag@420", "drag@450",
                                             "drag@460",  "up@460",   "click@460", "end@460",   "exit@460"};
  EXPECT_EQ(rec.log, expected);
}

TEST_F(DragAndHoldTest, DraggingAScrollViewCancelsTheButtonPressedInIt) {
  auto clicks = std::make_shared<std::vector<std::string>>();
  eng::Image& view = uitest::MakeImage(canvas.GetRectTransform(), "View", {0, 0}, {400, 400});
  auto& scroll = view.GetGameObject().AddComponent<eng::ScrollRect>();
  eng::RectTransform& content = uitest::MakeBox(view.GetRectTransform(), "Content", {0, 0}, {400, 1200});
  // Anchored along the view's top edge with a top pivot, the content takes the view's width, and
  // its anchored y equals the distance scrolled. The range is 1200 - 400 = 800.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 1200});
  content.SetAnchoredPosition({0, 0});
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  scroll.SetMovementType(eng::ScrollRect::MovementType::Clamped);
  // With inertia off the content stays where the drag leaves it, so exact positions can be checked
  // after the release.
  scroll.SetInertia(false);
  eng::Button& item = uitest::MakeButton(content, "Item", {0, -100}, {400, 100}, clicks);
  // Anchored to the content's top, the item is centred 100 below it. The view's top is at 960 +
  // 200 = 1160, which puts the item at y = 1060, the start point used below.
  item.GetRectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
  item.GetRectTransform().SetAnchoredPosition({0, -100});
  Frames(1);
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);  // at the top

  const Vector2 start{540, 960 + 100};  // over the item
  es.InjectPointerDown(start);
  Frames(1);
  EXPECT_TRUE(item.IsPressed());
  es.InjectPointerMove(start + Vector2(0, 20));  // the drag begins here: the content does not jump
  Frames(1);
  // The button loses its press as soon as the scroll view takes over the drag, while the pointer
  // is still down.
  EXPECT_FALSE(item.IsPressed());
  // The first 20 px were spent on starting the drag, so the content moves by 320 - 20 = 300.
  es.InjectPointerMove(start + Vector2(0, 320));
  es.InjectPointerUp(start + Vector2(0, 320));
  Frames(1);
  EXPECT_TRUE(clicks->empty());
  EXPECT_NEAR(content.AnchoredPosition().y, 300, 1e-3f);
  // 1 is the top and 0 the bottom, so 300 of the 800 px range gives 1 - 0.375 = 0.625.
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1 - 300.f / 800, 1e-4f);

  // Clamped: dragging far past the end stops at the bottom.
  es.InjectPointerDown(uitest::Centre());
  es.InjectPointerMove(uitest::Centre() + Vector2(0, 20));
  es.InjectPointerMove(uitest::Centre() + Vector2(0, 2000));
  es.InjectPointerUp(uitest::Centre() + Vector2(0, 2000));
  Frames(1);
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4f);
  // Half of the 800 px range puts the content at 400.
  scroll.SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content.AnchoredPosition().y, 400, 1e-3f);

  // A plain tap on the item still clicks it.
  eng::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  // The path is resolved to the item's own centre, so the tap does not depend on where scrolling
  // has moved it.
  es.TapObject("Canvas/View/Content/Item");
  Frames(1);
  // Exactly one click in total: neither of the two drags may have added one.
  EXPECT_EQ(clicks->size(), 1u);
}

TEST_F(DragAndHoldTest, SlidingOffAPressedButtonExitsItAndReleasingThereDoesNotClick) {
  auto clicks = std::make_shared<std::vector<std::string>>();
  eng::Button& button = uitest::MakeButton(canvas.GetRectTransform(), "Button", {0, 0}, {200, 200}, clicks);
  auto& trigger = button.GetGameObject().AddComponent<eng::EventTrigger>();
  std::vector<std::string> seen;
  // The callbacks write to the local list by reference, so they may only run while this test body
  // is active.
  trigger.Add(eng::EventTriggerType::PointerDown, [&](eng::BaseEventData&) { seen.push_back("down"); });
  trigger.Add(eng::EventTriggerType::PointerExit, [&](eng::BaseEventData&) { seen.push_back("exit"); });
  trigger.Add(eng::EventTriggerType::PointerUp, [&](eng::BaseEventData&) { seen.push_back("up"); });
  es.InjectPointerDown(uitest::Centre());
  Frames(1);
  // The button reaches 100 px from its centre, so 300 px is well outside.
  es.InjectPointerMove(uitest::Centre() + Vector2(300, 0));
  Frames(1);
  EXPECT_FALSE(button.IsPressed());
  es.InjectPointerUp(uitest::Centre() + Vector2(300, 0));
  Frames(1);
  // The up event still goes to the object that was pressed, although the pointer has left it. Exit
  // comes once, at the slide, and is not repeated at the release.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "exit", "up"}));
  EXPECT_TRUE(clicks->empty());
}

// A hold-to-repeat widget in the game's style: its own timer on top of down and up, 250 ms
// before the first repeat, then every 120 ms, all in scaled time on the manual clock.
class HoldRepeater : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  std::vector<double> firedAt;
  void OnPointerDown(PointerEventData&) override {
    held_ = true;
    // Each press gets a new number. A loop from an earlier press may still be waiting in its delay
    // when the next press sets held_ again; the old number then makes it stop, so two loops never
    // fire side by side.
    Repeat(++chain_).Forget();
  }
  // The release only clears the flag. A waiting loop notices it when its current delay ends, and
  // then fires nothing more.
  void OnPointerUp(PointerEventData&) override { held_ = false; }

 private:
  eng::Task<void> Repeat(int chain) {
    co_await eng::Delay(0.25, eng::TimeKind::Scaled, DestroyToken());
    // Checked after each delay and before firing, so a press released within the first 0.25 s
    // records nothing.
    while (held_ && chain == chain_) {
      firedAt.push_back(eng::Engine::Get().Time());
      co_await eng::Delay(0.12, eng::TimeKind::Scaled, DestroyToken());
    }
  }
  bool held_ = false;
  int chain_ = 0;
};

TEST_F(DragAndHoldTest, LongPressTimingFollowsTheManualClock) {
  eng::Image& image = uitest::MakeImage(canvas.GetRectTransform(), "Hold", {0, 0}, {200, 200});
  auto& hold = image.GetGameObject().AddComponent<HoldRepeater>();
  auto& rec = image.GetGameObject().AddComponent<Recorder>();
  Frames(3, 0.01);
  // The press is handled in the next frame, 0.01 s from now. This value comes from unscaled time
  // while firedAt holds scaled time, so comparing them needs both clocks to run together.
  const double downAt = Engine().UnscaledTime() + 0.01;
  es.InjectPointerDown(uitest::Centre());
  Frames(1, 0.01);
  EXPECT_NEAR(rec.pressTime, downAt, 1e-9);
  // The pointer's data exists only while it is down; the last check of the test finds it gone.
  ASSERT_NE(es.Pointer(0), nullptr);
  EXPECT_NEAR(es.Pointer(0)->pressTime, downAt, 1e-9);

  Frames(60, 0.01);  // held 0.6 s
  es.InjectPointerUp(uitest::Centre());
  // 0.3 s is longer than two repeat intervals, so a loop that survived the release would show up
  // as extra entries.
  Frames(30, 0.01);
  // A fourth repeat would fall due near 0.61, about when the release is handled.
  ASSERT_EQ(hold.firedAt.size(), 3u);  // at 0.25, 0.37, 0.49 after the press
  // A delay can end only on a frame, so the tolerance is one 0.01 s step plus a little.
  EXPECT_NEAR(hold.firedAt[0] - downAt, 0.25, 0.011);
  EXPECT_NEAR(hold.firedAt[1] - hold.firedAt[0], 0.12, 0.011);
  EXPECT_NEAR(hold.firedAt[2] - hold.firedAt[1], 0.12, 0.011);
  EXPECT_EQ(es.Pointer(0), nullptr);
}

}  // namespace
