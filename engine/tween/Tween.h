#pragma once
// Handles to tweens and sequences. A handle is a shared reference: copies refer to the same
// tween, and a handle stays safe to use after its tween has ended (controls then do nothing and
// queries report an inactive tween). An empty handle (default-constructed) is "no tween".
#include "engine/core/Task.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenParams.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

class GameObject;
class Object;
class Sequence;

template <class Self>
class TweenControl {
 public:
  // ---- Settings (chainable). On an empty handle they throw std::logic_error.
  // The ease; the default is the manager's default ease (OutQuad), Linear for sequences.
  Self& SetEase(Ease ease, float overshootOrAmplitude = easing::kDefaultOvershoot, float period = 0);
  // Eases by a curve from normalised time to progress.
  Self& SetEase(EaseCurve curve);
  Self& SetAs(const TweenParams& params);
  // Waits before the first run (before OnStart). Only before the tween starts or is nested.
  Self& SetDelay(float seconds);
  // Number of runs (-1: endless). Only before the tween starts or is nested.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Unscaled: advances by the unscaled frame time, so it runs at time scale 0.
  Self& SetUpdate(bool unscaled);
  Self& SetUpdate(UpdateType type, bool unscaled = false);
  // The end value is added to the start value. Only before the tween starts.
  Self& SetRelative(bool relative = true);
  // Killed when it completes (the default); otherwise it stays at its end and can be replayed.
  Self& SetAutoKill(bool autoKill = true);
  // Any identity that KillAll(target) finds. An engine object also bounds the tween's life: once
  // the object is destroyed the tween is killed at its next update and never touches it again.
  Self& SetTarget(const void* target);
  Self& SetTarget(const Object& target);
  // A name that the manager's ...ById operations find.
  Self& SetId(std::string id);
  // Killed when the object is destroyed; with PauseOnDisable also held while it is inactive.
  Self& SetLink(GameObject& object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
  // Callbacks (one of each; setting one replaces it). OnStart once, when the tween first starts
  // after its delay; OnUpdate after every move; OnStepComplete at the end of every run;
  // OnComplete at the end of the last run; OnKill when the tween is killed (also after completing
  // with auto-kill).
  Self& OnStart(std::function<void()> fn);
  Self& OnUpdate(std::function<void()> fn);
  Self& OnStepComplete(std::function<void()> fn);
  Self& OnComplete(std::function<void()> fn);
  Self& OnKill(std::function<void()> fn);

  // ---- Control: nothing on an empty or killed handle, or on a tween nested in a sequence.
  // Kills the tween; with `complete` it first jumps to its end (OnComplete, then OnKill).
  void Kill(bool complete = false) const;
  // Jumps to the end and completes. Sequence callbacks on the way fire only `withCallbacks`.
  void Complete(bool withCallbacks = false) const;
  void Pause() const;
  void Play() const;
  void PlayForward() const;
  void PlayBackwards() const;
  // Back to the start (start values applied, delay again unless !includeDelay) and plays.
  void Restart(bool includeDelay = true) const;
  // Back to the start and paused.
  void Rewind(bool includeDelay = true) const;
  // Jumps to `time` seconds (loops included, delay skipped) without callbacks; reaching the end completes.
  void Goto(float time, bool andPlay = false) const;

  // ---- Queries (false / 0 on an empty handle).
  bool IsValid() const { return core_ != nullptr; }
  bool IsActive() const { return core_ && core_->IsActive(); }
  bool IsPlaying() const { return core_ && core_->IsPlaying(); }
  bool IsComplete() const { return core_ && core_->IsComplete(); }
  bool IsBackwards() const { return core_ && core_->IsBackwards(); }
  float Elapsed(bool includeLoops = true) const {
    return core_ ? static_cast<float>(core_->Elapsed(includeLoops)) : 0.f;
  }
  float Duration(bool includeLoops = true) const {
    return core_ ? static_cast<float>(core_->Duration(includeLoops)) : 0.f;
  }
  float Delay() const { return core_ ? static_cast<float>(core_->Delay()) : 0.f; }
  int Loops() const { return core_ ? core_->Loops() : 0; }
  int CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }

  // Completes when the tween completes; canceled (OperationCanceled) when it is killed without
  // completing. An empty handle gives a completed task.
  Task<void> AwaitCompletion() const { return core_ ? core_->AwaitCompletion() : CompletedTask(); }
  Task<void> ToTask() const { return AwaitCompletion(); }

  const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }
  bool operator==(const TweenControl& other) const { return core_ == other.core_; }

 protected:
  TweenControl() = default;
  explicit TweenControl(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  detail::TweenCore& Checked() const;
  Self& This() { return static_cast<Self&>(*this); }

  std::shared_ptr<detail::TweenCore> core_;
};

// A single tween (or any tween, a sequence included, seen as one).
class Tween final : public TweenControl<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}
  Tween(const Sequence& sequence);  // NOLINT: a sequence is a tween

  // Runs from `value` to the target's current value, applying `value` at once. With `relative`
  // it starts at current + value. Only for value tweens, before they start.
  Tween& From(bool relative = false);
};

extern template class TweenControl<Tween>;
extern template class TweenControl<Sequence>;

}  // namespace eng
