#pragma once
// Animates one progress bar: a slider (0 to 1), a count label ("count/need") whose count runs
// with the slider, and an optional icon that gets a scale punch. Animations play strictly one
// after another through the animator's own queue, in call order, so "fill to full, punch, empty,
// fill to x" asked for in a row play in that order. Slider animations are linear and last
// |change| x 0.75 s clamped to 0.5..1 s; the punch adds 0.5 to the icon's scale for 0.5 s
// (out-quad). Tweens run on scaled time.
//
// Cancel stops the running tweens without their completion and drops the waiting entries: every
// awaiter of a dropped or stopped entry sees eng::OperationCanceled. A widget that is gone turns
// its part into nothing. Created through std::make_shared (its flows keep it alive); main thread.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "game/core/LargeNumber.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class Slider;
class Text;
class Transform;
}  // namespace eng

class ProgressAnimator : public std::enable_shared_from_this<ProgressAnimator> {
 public:
  static constexpr float ProgressMinDuration = 0.5f;
  static constexpr float ProgressMaxDuration = 1.0f;
  static constexpr float ProgressSpeedPerUnit = 0.75f;
  static constexpr float IconPunchScale = 1.5f;
  static constexpr float IconPunchDuration = 0.5f;

  using Callback = std::function<void()>;

  ProgressAnimator(eng::Slider* progressSlider, eng::Transform* punchTarget, eng::Text* countText);
  ~ProgressAnimator();
  ProgressAnimator(const ProgressAnimator&) = delete;
  ProgressAnimator& operator=(const ProgressAnimator&) = delete;

  bool IsAnimating() const { return isAnimating; }
  // Queues a slider animation to targetCount / needCount (clamped to 0..1; 0 for a need below 1).
  eng::Task<void> AnimateToAsync(LargeNumber targetCount, int needCount, Callback onComplete = {});
  // Queues a fill to the full bar with the count running to needCount; nothing when already full.
  eng::Task<void> AnimateToFullAsync(int needCount, Callback onComplete = {});
  // Queues an immediate reset to an empty bar and count 0.
  eng::Task<void> ResetAsync();
  // Queues the icon punch; completes at once without a punch target.
  eng::Task<void> PunchAsync();
  // Fill to full, punch, reset (each queued when the previous has played), then onComplete.
  eng::Task<void> AnimateRewardCompleteAsync(int needCount, Callback onComplete = {});
  void Cancel();
  // Cancel, then draws the state at once.
  void SetImmediate(const LargeNumber& currentCount, int needCount);
  void Dispose() { Cancel(); }

  // The label text (default "{0}/{1:##,##0}": the count in alphabetic notation over the need).
  std::function<std::string(const LargeNumber&, int)> TextFormatter;
  static std::string DefaultText(const LargeNumber& count, int needCount);
  static float Duration(float from, float to);

  const LargeNumber& DisplayCount() const { return displayCount; }

 private:
  struct Entry {
    std::function<eng::Task<void>()> run;
    eng::CompletionSource<void> done;
  };

  eng::Task<void> EnqueueAnimationAsync(std::function<eng::Task<void>()> animationTask);
  eng::Task<void> ProcessQueueAsync();
  eng::Task<void> AnimateToInternalAsync(LargeNumber targetCount, int needCount, Callback onComplete);
  eng::Task<void> AnimateToFullInternalAsync(int needCount, Callback onComplete);
  eng::Task<void> PunchInternalAsync();
  // The slider tween from `from` to `to` with the count running from fromCount to toCount.
  void StartSliderTween(float from, float to, const LargeNumber& fromCount, const LargeNumber& toCount, int needCount,
                        const Callback& onComplete);
  void UpdateCountText(const LargeNumber& count, int needCount);
  float SliderValue() const;
  void SetSliderValue(float value);

  eng::Ref<eng::Slider> progressSlider;
  eng::Ref<eng::Transform> punchTarget;
  eng::Ref<eng::Text> countText;
  bool isAnimating = false;
  bool isProcessingQueue = false;
  eng::Tween progressTween;
  eng::Tween punchTween;
  LargeNumber displayCount;
  int currentNeedCount = 0;
  std::deque<std::shared_ptr<Entry>> animationQueue;
  // Bumped by Cancel: a worker of an older generation stops taking entries.
  int generation = 0;
};
