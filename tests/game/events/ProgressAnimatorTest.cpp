/*
 * Runs a ProgressAnimator against a real slider, label and icon and checks what the widgets show
 * and how the returned tasks end. SetUp builds the widgets under one root, Make hands them to a
 * fresh animator, and RunUntil or Frames then advances the engine so that queued animations can
 * play. SetImmediate gives each animation test a known starting state. The cases cover drawing,
 * duration, queue order, cancellation, a destroyed slider and a null punch target.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/events/ProgressAnimator.h"
#include "tests/game/events/EventsTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class ProgressAnimatorTest : public events_test::EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    eng::RectTransform& root = eng::RectTransform::Create("Bar");
    eng::RectTransform& sliderRect = eng::RectTransform::Create("Slider", &root);
    eng::RectTransform& fill = eng::RectTransform::Create("Fill", &sliderRect);
    slider = &sliderRect.GetGameObject().AddComponent<eng::Slider>();
    slider->SetFillRect(&fill);
    label = &eng::RectTransform::Create("CountText", &root).GetGameObject().AddComponent<eng::Text>();
    icon = &eng::RectTransform::Create("Icon", &root);
  }
  // Passing false hands over a null punch target, so PunchAsync has nothing to scale; the slider
  // and label are given in both cases.
  std::shared_ptr<ProgressAnimator> Make(bool withIcon = true) {
    return std::make_shared<ProgressAnimator>(slider, withIcon ? icon : nullptr, label);
  }
  double Time() { return Engine().Time(); }

  eng::Slider* slider = nullptr;
  eng::Text* label = nullptr;
  eng::RectTransform* icon = nullptr;
};

TEST_F(ProgressAnimatorTest, SetImmediateDrawsTheStateAtOnce) {
  auto animator = Make();
  animator->SetImmediate(LargeNumber(5), 30);
  EXPECT_FLOAT_EQ(slider->Value(), 1.f / 6.f);
  EXPECT_EQ(label->GetText(), "5/30");
  animator->SetImmediate(LargeNumber(5), 0);
  // A need of 0 must read as an empty bar and not divide by zero, while the label still shows the
  // raw pair.
  EXPECT_FLOAT_EQ(slider->Value(), 0.f);
  EXPECT_EQ(label->GetText(), "5/0");
  animator->SetImmediate(LargeNumber(2000), 1234);
  // 2000 of 1234 is more than full: the slider stops at 1, but the label keeps the real count,
  // with thousands separators.
  EXPECT_FLOAT_EQ(slider->Value(), 1.f);
  EXPECT_EQ(label->GetText(), "2,000/1,234");
}

TEST_F(ProgressAnimatorTest, SliderAnimationsLastFromHalfASecondToThreeQuarters) {
  // The travel sets the time: 0.1 and 0.4 of the bar both take the half-second minimum, and the
  // whole bar takes 0.75 s.
  EXPECT_FLOAT_EQ(ProgressAnimator::Duration(0.2f, 0.3f), 0.5f);
  EXPECT_FLOAT_EQ(ProgressAnimator::Duration(0.f, 1.f), 0.75f);
  EXPECT_FLOAT_EQ(ProgressAnimator::Duration(0.6f, 1.f), 0.5f);

  auto animator = Make();
  animator->SetImmediate(LargeNumber(0), 40);
  std::vector<std::string> labels;
  bool completed = false;
  const double start = Time();
  eng::Task<void> fill = animator->AnimateToFullAsync(40, [&] { completed = true; });
  EXPECT_TRUE(animator->IsAnimating());
  // The condition doubles as a recorder: each time RunUntil evaluates it, the label's current text
  // is stored, which gives the checks below the run of counts.
  ASSERT_TRUE(RunUntil([&] {
    labels.push_back(label->GetText());
    return fill.IsCompleted();
  }));
  // The bar goes from 0 to 1, so the longest duration applies; the 0.05 s of slack absorbs
  // whole-frame steps.
  EXPECT_NEAR(Time() - start, 0.75, 0.05);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(animator->IsAnimating());
  EXPECT_EQ(label->GetText(), "40/40") << "the count ends exactly on the need";
  EXPECT_GT(labels.size(), 10u);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "20/40"), labels.end()) << "the count runs with the slider";

  // Already full: no animation, the callback at once.
  completed = false;
  eng::Task<void> again = animator->AnimateToFullAsync(40, [&] { completed = true; });
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_TRUE(completed);
}

TEST_F(ProgressAnimatorTest, QueuedAnimationsPlayInCallOrder) {
  auto animator = Make();
  animator->SetImmediate(LargeNumber(2), 10);
  std::vector<std::string> order;
  eng::Task<void> full = animator->AnimateToFullAsync(10, [&] { order.push_back("full"); });
  eng::Task<void> punch = animator->PunchAsync();
  eng::Task<void> reset = animator->ResetAsync();
  // A few frames in, the first fill is still running, so the punch behind it cannot have ended.
  // The next call therefore joins a queue that already holds work.
  Frames(5);
  EXPECT_FALSE(punch.IsCompleted());
  eng::Task<void> later = animator->AnimateToAsync(LargeNumber(5), 10, [&] { order.push_back("later"); });
  ASSERT_TRUE(RunUntil([&] { return punch.IsCompleted(); }));
  // Pushed by the test itself, between the two callbacks, so the final order also shows where the
  // punch ended relative to both fills.
  order.push_back("punched");
  EXPECT_FALSE(later.IsCompleted());
  ASSERT_TRUE(RunUntil([&] { return later.IsCompleted(); }));
  EXPECT_TRUE(reset.IsCompleted());
  EXPECT_EQ(order, (std::vector<std::string>{"full", "punched", "later"}));
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "reset to empty, then filled to 5/10";
  EXPECT_EQ(label->GetText(), "5/10");
  EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.f) << "the punch ends where it started";
}

TEST_F(ProgressAnimatorTest, CancelEndsEveryAwaiterWithCancellation) {
  auto animator = Make();
  animator->SetImmediate(LargeNumber(0), 10);
  bool called = false;
  eng::Task<void> running = animator->AnimateToAsync(LargeNumber(5), 10, [&] { called = true; });
  // Queued behind the running fill, so Cancel has to end a task whose turn has not come as well as
  // the one in progress.
  eng::Task<void> waiting = animator->AnimateRewardCompleteAsync(10);
  Frames(3);
  animator->Cancel();
  // Gives the cancellations frames in which to reach both tasks before their states are read.
  Frames(2);
  EXPECT_TRUE(running.IsCanceled());
  EXPECT_TRUE(waiting.IsCanceled());
  EXPECT_FALSE(called) << "a stopped tween's completion does not run";
  EXPECT_FALSE(animator->IsAnimating());
  // It works on after a cancel.
  eng::Task<void> next = animator->AnimateToAsync(LargeNumber(10), 10);
  ASSERT_TRUE(RunUntil([&] { return next.IsCompleted(); }));
  EXPECT_TRUE(next.IsCompletedSuccessfully());
  EXPECT_EQ(label->GetText(), "10/10");

  // A destroyed slider ends its animation without touching it.
  eng::Task<void> gone = animator->AnimateToAsync(LargeNumber(0), 10);
  // The fixture's slider pointer dangles from here on, so the test reads nothing but the task, and
  // asks only that it ended, not how.
  eng::DestroyImmediate(slider->GetGameObject());
  Frames(2);
  EXPECT_TRUE(gone.IsCompleted());
}

TEST_F(ProgressAnimatorTest, WithoutAPunchTargetTheRewardStepFillsAndResets) {
  auto animator = Make(false);
  animator->SetImmediate(LargeNumber(3), 10);
  // With no target the punch completes inside the call, without needing a frame, so it cannot hold
  // up the queue.
  EXPECT_TRUE(animator->PunchAsync().IsCompleted());
  bool done = false;
  eng::Task<void> step = animator->AnimateRewardCompleteAsync(10, [&] { done = true; });
  ASSERT_TRUE(RunUntil([&] { return step.IsCompleted(); }));
  EXPECT_TRUE(done);
  // The step starts at 3/10, fills, skips the punch and resets; the empty bar and "0/10" are the
  // state after the reset.
  EXPECT_FLOAT_EQ(slider->Value(), 0.f);
  EXPECT_EQ(label->GetText(), "0/10");
}

}  // namespace
