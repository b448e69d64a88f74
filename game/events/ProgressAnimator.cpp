/*
 * Animates a progress bar's slider, count text and punch effect one step at a time. Each public
 * call queues a step and waits for its result, while a single worker runs the steps in order.
 * Cancel raises a generation number, by which a resumed worker or step sees that it is out of date
 * and leaves the shared flags alone. The coroutines hold the animator through shared_from_this, so
 * it has to be owned by a shared_ptr.
 */
#include "game/events/ProgressAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Transform.h"
#include "engine/time/NumberFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// The tolerance grows with the larger value, about one millionth of it, with a tiny floor so that
// two zeros still compare as equal.
bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.f);
}

void Stop(eng::Tween& tween) {
  if (tween.IsActive()) tween.Kill(false);
  // The emptied handle makes a second stop do nothing.
  tween = eng::Tween();
}

}  // namespace

ProgressAnimator::ProgressAnimator(eng::Slider* slider, eng::Transform* punch, eng::Text* count)
    : TextFormatter(&ProgressAnimator::DefaultText), progressSlider(slider), punchTarget(punch), countText(count) {}

ProgressAnimator::~ProgressAnimator() { Cancel(); }

std::string ProgressAnimator::DefaultText(const LargeNumber& count, int needCount) {
  return AlphabeticNotationExtension::ToAlphabet(count) + "/" + eng::FormatNumber(needCount, "##,##0");
}

// The time grows with the distance but stays between the minimum and the maximum, so even a move
// of zero length takes ProgressMinDuration.
float ProgressAnimator::Duration(float from, float to) {
  return std::clamp(std::fabs(to - from) * ProgressSpeedPerUnit, ProgressMinDuration, ProgressMaxDuration);
}

float ProgressAnimator::SliderValue() const {
  const eng::Slider* slider = progressSlider.TryGet();
  // A slider that is gone reads as 0, so a running step needs no check of its own.
  return slider ? slider->Value() : 0.f;
}

void ProgressAnimator::SetSliderValue(float value) {
  if (eng::Slider* slider = progressSlider.TryGet()) slider->SetValue(value);
}

void ProgressAnimator::UpdateCountText(const LargeNumber& count, int needCount) {
  if (eng::Text* label = countText.TryGet()) label->SetText(TextFormatter ? TextFormatter(count, needCount) : "");
}

// ---- Queue

eng::Task<void> ProgressAnimator::EnqueueAnimationAsync(std::function<eng::Task<void>()> animationTask) {
  auto self = shared_from_this();
  auto entry = std::make_shared<Entry>();
  entry->run = [task = std::move(animationTask)]() -> eng::Task<void> {
    try {
      co_await task();
    } catch (const eng::OperationCanceled&) {
      throw;
    } catch (...) {
      eng::LogFailure("[ProgressAnimator] Animation error: ");
      // Thrown again so that the worker can hand the failure to the caller waiting on this entry.
      throw;
    }
  };
  eng::Task<void> done = entry->done.GetTask();
  animationQueue.push_back(entry);
  ProcessQueueAsync().Forget();
  co_await std::move(done);
}

eng::Task<void> ProgressAnimator::ProcessQueueAsync() {
  auto self = shared_from_this();
  // One worker is enough: an entry added while it runs is picked up by its loop.
  if (isProcessingQueue) co_return;
  isProcessingQueue = true;
  const int gen = generation;
  // After Cancel a newer worker may already be serving the queue, so an old one must stop here
  // and, below, leave the flag as it is.
  while (gen == generation && !animationQueue.empty()) {
    std::shared_ptr<Entry> entry = animationQueue.front();
    animationQueue.pop_front();
    std::exception_ptr failure;
    bool canceled = false;
    try {
      co_await entry->run();
    } catch (const eng::OperationCanceled&) {
      canceled = true;
    } catch (...) {
      failure = std::current_exception();
      eng::LogFailure("[ProgressAnimator] Error processing queued animation: ");
    }
    // The running entry has already left the queue, so Cancel cannot settle it and this is where
    // its caller gets an answer. A failed step does not stop those after it.
    if (canceled)
      entry->done.TrySetCanceled();
    else if (failure)
      entry->done.TrySetException(failure);
    else
      entry->done.TrySetResult();
  }
  if (gen == generation) isProcessingQueue = false;
}

// ---- Animations

eng::Task<void> ProgressAnimator::AnimateToAsync(LargeNumber targetCount, int needCount, Callback onComplete) {
  auto self = shared_from_this();
  std::function<eng::Task<void>()> step = [self, targetCount, needCount, onComplete]() {
    return self->AnimateToInternalAsync(targetCount, needCount, onComplete);
  };
  eng::Task<void> queued = EnqueueAnimationAsync(std::move(step));
  co_await std::move(queued);
}

eng::Task<void> ProgressAnimator::AnimateToFullAsync(int needCount, Callback onComplete) {
  auto self = shared_from_this();
  std::function<eng::Task<void>()> step = [self, needCount, onComplete]() {
    return self->AnimateToFullInternalAsync(needCount, onComplete);
  };
  eng::Task<void> queued = EnqueueAnimationAsync(std::move(step));
  co_await std::move(queued);
}

eng::Task<void> ProgressAnimator::ResetAsync() {
  auto self = shared_from_this();
  std::function<eng::Task<void>()> step = [self]() {
    self->SetSliderValue(0.f);
    self->displayCount = LargeNumber::Zero();
    // The need count is read when the step runs and not when it is queued, so the text shows the
    // one set by the animation before it.
    self->UpdateCountText(LargeNumber::Zero(), self->currentNeedCount);
    return eng::CompletedTask();
  };
  eng::Task<void> queued = EnqueueAnimationAsync(std::move(step));
  co_await std::move(queued);
}

eng::Task<void> ProgressAnimator::PunchAsync() {
  auto self = shared_from_this();
  // Without a target nothing is queued. PunchInternalAsync tests again, since the target may go
  // while the step waits its turn.
  if (!punchTarget) co_return;
  std::function<eng::Task<void>()> step = [self]() { return self->PunchInternalAsync(); };
  eng::Task<void> queued = EnqueueAnimationAsync(std::move(step));
  co_await std::move(queued);
}

// Each part is queued only after the one before has ended, so steps queued by others in the
// meantime can run in between. Cancellation leaves through the waits, and onComplete is then not
// called.
eng::Task<void> ProgressAnimator::AnimateRewardCompleteAsync(int needCount, Callback onComplete) {
  auto self = shared_from_this();
  co_await AnimateToFullAsync(needCount);
  co_await PunchAsync();
  co_await ResetAsync();
  if (onComplete) onComplete();
}

void ProgressAnimator::StartSliderTween(float from, float to, const LargeNumber& fromCount, const LargeNumber& toCount,
                                        int needCount, const Callback& onComplete) {
  // The tween is a member of this object, so callbacks holding a strong pointer would keep the two
  // alive through each other.
  std::weak_ptr<ProgressAnimator> weak = shared_from_this();
  eng::Ref<eng::Slider> slider = progressSlider;
  progressTween = eng::Tweens::To([slider] { return slider ? slider->Value() : 0.f; },
                                  [slider](float v) {
                                    if (eng::Slider* s = slider.TryGet()) s->SetValue(v);
                                  },
                                  to, Duration(from, to));
  progressTween.SetEase(eng::Ease::Linear)
      .OnUpdate([weak, from, to, fromCount, toCount, needCount] {
        auto me = weak.lock();
        if (!me) return;
        float t = 1.f;
        // The share is read back from the slider: from 0.2 to 0.6 with the slider at 0.3 it is
        // 0.25, so a count going from 10 to 30 shows 15. With equal ends t stays 1, which avoids
        // dividing by zero.
        if (!Approximately(from, to)) t = std::clamp((me->SliderValue() - from) / (to - from), 0.f, 1.f);
        me->displayCount = fromCount + (toCount - fromCount) * static_cast<double>(t);
        me->UpdateCountText(me->displayCount, needCount);
      })
      .OnComplete([weak, toCount, needCount, onComplete] {
        auto me = weak.lock();
        if (!me) return;
        // Sets the exact target, free of rounding from the last update.
        me->displayCount = toCount;
        me->UpdateCountText(toCount, needCount);
        if (onComplete) onComplete();
      });
  if (eng::Slider* s = slider.TryGet()) progressTween.SetLink(s->GetGameObject());
}

eng::Task<void> ProgressAnimator::AnimateToInternalAsync(LargeNumber targetCount, int needCount, Callback onComplete) {
  auto self = shared_from_this();
  const int gen = generation;
  isAnimating = true;
  currentNeedCount = needCount;
  try {
    Stop(progressTween);
    // A count of 30 out of 40 gives 0.75, and anything above the need stays at 1. A need below 1
    // gives 0 instead of a division by zero.
    const float targetProgress =
        needCount >= 1
            ? std::clamp(static_cast<float>((targetCount / static_cast<double>(needCount)).ToDouble()), 0.f, 1.f)
            : 0.f;
    StartSliderTween(SliderValue(), targetProgress, displayCount, targetCount, needCount, onComplete);
    co_await progressTween.AwaitCompletion();
  } catch (const eng::OperationCanceled&) {
    // After Cancel the flag may belong to a newer animation, so only a step of the present
    // generation clears it.
    if (gen == generation) isAnimating = false;
    throw;
  } catch (...) {
    // Logged and not thrown again, so the entry counts as done and its caller goes on; only
    // cancellation reaches the caller.
    eng::LogFailure("[ProgressAnimator] AnimateToInternalAsync error: ");
  }
  if (gen == generation) isAnimating = false;
}

eng::Task<void> ProgressAnimator::AnimateToFullInternalAsync(int needCount, Callback onComplete) {
  auto self = shared_from_this();
  const int gen = generation;
  isAnimating = true;
  currentNeedCount = needCount;
  try {
    Stop(progressTween);
    const float current = SliderValue();
    // A bar that is already full needs no tween; the callback runs at once and the count text
    // stays as it is.
    if (current >= 1.f) {
      if (onComplete) onComplete();
    } else {
      StartSliderTween(current, 1.f, displayCount, LargeNumber(needCount), needCount, onComplete);
      co_await progressTween.AwaitCompletion();
    }
  } catch (const eng::OperationCanceled&) {
    if (gen == generation) isAnimating = false;
    throw;
  } catch (...) {
    eng::LogFailure("[ProgressAnimator] AnimateToFullInternalAsync error: ");
  }
  if (gen == generation) isAnimating = false;
}

eng::Task<void> ProgressAnimator::PunchInternalAsync() {
  auto self = shared_from_this();
  const int gen = generation;
  eng::Transform* target = punchTarget.TryGet();
  if (!target) co_return;
  isAnimating = true;
  try {
    Stop(punchTween);
    // PunchScale takes the size to add, so an IconPunchScale of 1.2 becomes 0.2 on each axis.
    const float add = IconPunchScale - 1.f;
    punchTween = eng::Tweens::PunchScale(*target, {add, add, add}, IconPunchDuration, 1, 0.5f);
    punchTween.SetEase(eng::Ease::OutQuad);
    co_await punchTween.AwaitCompletion();
  } catch (...) {
    // Unlike the slider steps, this one passes every exception on to the worker once the flag is
    // settled.
    if (gen == generation) isAnimating = false;
    throw;
  }
  if (gen == generation) isAnimating = false;
}

void ProgressAnimator::Cancel() {
  // The worker and the steps see the new generation before the stopped tweens resume them.
  ++generation;
  std::deque<std::shared_ptr<Entry>> dropped;
  // The queue is emptied first and its entries are canceled last, so a caller resumed by that
  // finds the state already reset and can queue new steps.
  dropped.swap(animationQueue);
  isAnimating = false;
  isProcessingQueue = false;
  Stop(progressTween);
  Stop(punchTween);
  for (const auto& entry : dropped) entry->done.TrySetCanceled();
}

void ProgressAnimator::SetImmediate(const LargeNumber& currentCount, int needCount) {
  // Has to come first, or a running tween would overwrite the values set below.
  Cancel();
  displayCount = currentCount;
  currentNeedCount = needCount;
  float value = 0.f;
  if (needCount >= 1)
    value = std::clamp(static_cast<float>((currentCount / static_cast<double>(needCount)).ToDouble()), 0.f, 1.f);
  SetSliderValue(value);
  UpdateCountText(currentCount, needCount);
}
