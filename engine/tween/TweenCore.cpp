/*
 * Moves a tween along its timeline, turning each position into a loop index, a time within that
 * loop and callbacks. RootTick, GotoNested, Goto and Complete lead to MoveTo, which runs Startup
 * once, stores the position, renders through Advance or Teleport and calls ReachEnd on arrival at
 * the end. Completing an endless tween takes its own path, as it has no final position.
 * KillInternal is the common end for kills, failures and lost objects, and a killed tween ignores
 * later control calls.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng::detail {

float EaseSpec::Evaluate(float t) const {
  if (curve) return curve(std::clamp(t, 0.f, 1.f));
  return easing::Evaluate(ease, t, overshoot, period);
}

TweenCore::TweenCore(TweenManager* manager, double duration, const char* kind)
    : manager_(manager), kind_(kind), duration_(duration) {
  // The negated comparison also rejects NaN, for which every ordered comparison is false.
  if (!(duration >= 0) || std::isinf(duration))
    throw std::invalid_argument(std::string("[") + kind + "] The duration must be zero or positive, not " +
                                std::to_string(duration) + ".");
  if (manager) {
    ease_ = manager->DefaultEaseSpec();
    createdFrame_ = manager->CurrentFrame();
  }
}

TweenCore::~TweenCore() = default;

// ---- Settings -----------------------------------------------------------------

void TweenCore::ThrowIfLocked(const char* what) const {
  if (startedUp_ || nested_)
    throw std::logic_error(std::string("[") + kind_ + "] " + what +
                           " must be set before the tween starts or is added to a sequence.");
}

void TweenCore::SetDelay(double seconds) {
  // A killed tween ignores the call, so the lock check and its exception apply to live tweens
  // only.
  if (killed_) return;
  ThrowIfLocked("The delay");
  if (!(seconds >= 0) || std::isinf(seconds))
    throw std::invalid_argument("[" + std::string(kind_) + "] The delay must be zero or positive, not " +
                                std::to_string(seconds) + ".");
  delay_ = seconds;
}

void TweenCore::SetLoops(int loops, LoopType type) {
  if (killed_) return;
  ThrowIfLocked("The loops");
  if (loops == 0 || loops < -1)
    throw std::invalid_argument("[" + std::string(kind_) + "] Loops must be -1 (endless) or at least 1, not " +
                                std::to_string(loops) + ".");
  loops_ = loops;
  loopType_ = type;
}

void TweenCore::SetUpdate(UpdateType type, bool unscaled) {
  updateType_ = type;
  unscaled_ = unscaled;
}

void TweenCore::SetRelative(bool relative) {
  if (killed_) return;
  ThrowIfLocked("Relative");
  relative_ = relative;
}

void TweenCore::From(bool) {
  throw std::logic_error("[" + std::string(kind_) + "] This kind of tween cannot run from a value.");
}

void TweenCore::SetTarget(const void* id, const Object* object) {
  targetId_ = id;
  target_ = Ref<const Object>(object);
  // Remembered apart from the reference, because an empty reference alone cannot tell a target
  // that was destroyed from one that was never set.
  hasTargetObject_ = object != nullptr;
}

void TweenCore::SetLink(GameObject& object, LinkBehaviour behaviour) {
  link_ = Ref<GameObject>(&object);
  hasLink_ = true;
  linkBehaviour_ = behaviour;
}

// ---- Time ---------------------------------------------------------------------

double TweenCore::Full() const {
  // Tested before the loop count, so a zero-length tween has a finite end even with endless loops.
  if (duration_ <= 0) return 0;
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return duration_ * loops_;
}

std::pair<int, double> TweenCore::Split(double p) const {
  if (duration_ <= 0) return {0, 0};
  const double full = Full();
  // The end belongs to the last loop: with a duration of 2 and 3 loops, position 6 gives loop 2 at
  // 2 seconds, while position 4 gives loop 2 at 0.
  if (p >= full) return {loops_ - 1, duration_};
  const double k = std::floor(p / duration_);
  double local = p - k * duration_;
  if (local < 0) local = 0;
  if (local > duration_) local = duration_;
  return {static_cast<int>(k), local};
}

// Counts finished loops, so unlike Split it goes up to the loop count: with a duration of 2 and 3
// loops, position 4 gives 2 and position 6 gives 3.
int TweenCore::LoopsDone(double p) const {
  if (duration_ <= 0) return p >= 0 ? 1 : 0;
  if (p >= Full()) return loops_;
  return static_cast<int>(std::floor(p / duration_));
}

float TweenCore::EasedAt(int loop, double local) const {
  double t = duration_ > 0 ? local / duration_ : 1.0;
  // Odd loops are mirrored before easing, so the way back retraces the same curve: a quarter into
  // loop 1 is eased as 0.75.
  if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) t = 1 - t;
  return ease_.Evaluate(static_cast<float>(t));
}

double TweenCore::Elapsed(bool includeLoops) const {
  if (includeLoops) return position_;
  return Split(position_).second;
}

double TweenCore::Duration(bool includeLoops) const { return includeLoops ? Full() : duration_; }

int TweenCore::CompletedLoops() const { return LoopsDone(position_); }

bool TweenCore::TargetGone() const { return hasTargetObject_ && !target_; }
bool TweenCore::LinkGone() const { return hasLink_ && !link_; }
bool TweenCore::LinkHolds() const {
  if (!hasLink_ || linkBehaviour_ != LinkBehaviour::PauseOnDisable) return false;
  GameObject* go = link_.TryGet();
  return go && !go->ActiveInHierarchy();
}

bool TweenCore::IsPlaying() const { return !killed_ && playing_ && !complete_ && !LinkHolds(); }

// ---- Moving -------------------------------------------------------------------

bool TweenCore::Fire(const std::function<void()>& fn, const char* what, uint64_t generation) {
  if (fn) {
    auto keep = fn;  // the callback may replace or clear itself
    try {
      keep();
    } catch (const std::exception& e) {
      Log::Error("[{}] {} failed: {}", kind_, what, e.what());
    }
  }
  // Kill, Complete, Rewind and Goto change the generation, but Pause and Play do not, so a
  // callback can pause its tween without cutting the current move short. An exception from a
  // callback is logged and does not stop the move either.
  return generation_ == generation && !killed_;
}

bool TweenCore::Advance(double from, double to, uint64_t generation) {
  const auto [loop, local] = Split(to);
  Render(loop, local);
  if (!Fire(onUpdate_, "OnUpdate", generation)) return false;
  // One render can pass several loops: with a duration of 1, going from 0.5 to 2.3 fires
  // OnStepComplete twice. Moving backwards fires none, and a zero-length tween fires it once
  // unless it is already complete.
  const int crossed = duration_ <= 0 ? (complete_ ? 0 : 1) : (to > from ? LoopsDone(to) - LoopsDone(from) : 0);
  for (int i = 0; i < crossed; ++i)
    if (!Fire(onStepComplete_, "OnStepComplete", generation)) return false;
  return true;
}

void TweenCore::Teleport(double p) {
  const auto [loop, local] = Split(p);
  Render(loop, local);
}

// `callbacks`: OnUpdate, OnStepComplete and everything inside a sequence; `edges`: OnStart and OnComplete.
bool TweenCore::MoveTo(double p, bool callbacks, bool edges) {
  const uint64_t generation = generation_;
  if (!startedUp_) {
    // Set before the call so that Startup is not entered twice, even if it throws. Rewind leaves
    // this flag and startFired_ set, so a replay keeps the captured start values and does not
    // repeat OnStart.
    startedUp_ = true;
    Startup();
  }
  if (edges && !startFired_) {
    startFired_ = true;
    if (!Fire(onStart_, "OnStart", generation)) return false;
  }
  const double from = position_;
  // Stored before rendering, so callbacks that query the tween see the new position; the old one
  // is kept to count the loops crossed.
  position_ = p;
  if (callbacks) {
    if (!Advance(from, p, generation)) return false;
  } else {
    Teleport(p);
  }
  if (p >= Full()) {
    // Only arriving at the end completes the tween; staying there does nothing more. Moving below
    // the end clears the flag, so the end can be reached again.
    if (!complete_) return ReachEnd(edges, generation);
  } else {
    complete_ = false;
  }
  return true;
}

bool TweenCore::ReachEnd(bool fireComplete, uint64_t generation) {
  complete_ = true;
  completedOnce_ = true;
  if (fireComplete && !Fire(onComplete_, "OnComplete", generation)) return false;
  // Awaiters are released after OnComplete has run, and not at all here if that callback killed or
  // moved the tween.
  if (done_) done_->TrySetResult();
  if (generation_ != generation || killed_) return false;
  // A nested tween is neither stopped nor autokilled at its end, because its sequence may still
  // move it back.
  if (!nested_) {
    playing_ = false;
    if (autoKill_) {
      KillInternal();
      return false;
    }
  }
  return true;
}

void TweenCore::GotoNested(double local, bool callbacks) {
  if (killed_) return;
  if (local < delay_ && !startedUp_) return;  // still waiting out its delay
  // Once started, a time inside the delay shows the start: with a delay of 1, local time 0.4 gives
  // position 0. This lets a sequence running backwards restore the start values.
  double p = std::clamp(local - delay_, 0.0, Full());
  MoveTo(p, callbacks, callbacks);
}

void TweenCore::RootTick(double dt) {
  // A completed tween is ticked only when it runs backwards, away from its end.
  if (killed_ || nested_ || !playing_ || (complete_ && !backwards_)) return;
  if (KillIfOrphaned() || LinkHolds()) return;
  try {
    if (!backwards_) {
      if (elapsedDelay_ < delay_) {
        elapsedDelay_ += dt;
        if (elapsedDelay_ < delay_ - kEpsilon) return;
        // Time left over after the delay goes into the tween: with a delay of 0.5, 0.4 already
        // waited and a step of 0.25, it moves by 0.15 in this tick.
        dt = std::max(0.0, elapsedDelay_ - delay_);
        elapsedDelay_ = delay_;
      }
      double p = position_ + dt;
      // Snaps to the exact end, since MoveTo detects completion by comparing with Full() without a
      // tolerance. An endless tween has an infinite end and never snaps.
      if (p >= Full() - kEpsilon) p = Full();
      MoveTo(p, true, true);
    } else {
      double p = position_ - dt;
      if (p <= kEpsilon) p = 0;
      const uint64_t generation = generation_;
      // Arriving back at the start stops the tween, unless a callback has already sent it
      // elsewhere; clearing the flag then would undo a restart.
      if (MoveTo(p, true, true) && generation == generation_ && p == 0) playing_ = false;
    }
  } catch (const std::exception& e) {
    // Callback exceptions are caught in Fire, so what arrives here comes from steps such as
    // Startup or rendering. The tween is killed rather than failing again on each tick.
    FailAndKill(e);
  }
}

void TweenCore::FailAndKill(const std::exception& e) {
  Log::Warning("[{}] Killed after a failure while updating: {}", kind_, e.what());
  KillInternal();
}

// ---- Control ------------------------------------------------------------------

namespace {
bool WarnNested(bool nested, const char* kind, const char* what) {
  if (nested) Log::Warning("[{}] {} ignored: the tween is part of a sequence, which controls it.", kind, what);
  return nested;
}
}  // namespace

void TweenCore::Kill(bool complete) {
  if (killed_ || WarnNested(nested_, kind_, "Kill")) return;
  if (complete && !complete_) {
    Complete(false);
    // Completing may already have killed it, through autokill or a callback.
    if (killed_) return;
  }
  KillInternal();
}

void TweenCore::KillInternal() {
  if (killed_) return;
  // Marked dead before OnKill runs, so a Kill from inside that callback returns at once and a move
  // in progress stops.
  killed_ = true;
  ++generation_;
  playing_ = false;
  KillChildren();
  auto onKill = std::move(onKill_);
  if (onKill) {
    try {
      onKill();
    } catch (const std::exception& e) {
      Log::Error("[{}] OnKill failed: {}", kind_, e.what());
    }
  }
  // Awaiters still waiting are cancelled; a task that already completed keeps its result.
  if (done_ && !done_->IsCompleted()) done_->TrySetCanceled();
  onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
  ReleaseResources();
  manager_ = nullptr;
}

void TweenCore::Abandon() {
  killed_ = true;
  ++generation_;
  playing_ = false;
  onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
  ReleaseResources();
  manager_ = nullptr;
  done_.reset();  // its awaiters are dropped with the engine
}

bool TweenCore::KillIfOrphaned() {
  if (!TargetGone() && !LinkGone()) return false;
  KillInternal();  // its object is gone: it must not touch it
  return true;
}

void TweenCore::Complete(bool withCallbacks) {
  if (killed_ || WarnNested(nested_, kind_, "Complete") || complete_ || KillIfOrphaned()) return;
  // Raised first, so that a move whose callback called Complete stops when control returns to it.
  const uint64_t generation = ++generation_;
  elapsedDelay_ = delay_;
  try {
    if (loops_ < 0 && duration_ > 0) {
      // Endless: ends at the end of the loop it is in.
      if (!startedUp_) {
        startedUp_ = true;
        Startup();
      }
      if (!startFired_) {
        startFired_ = true;
        if (!Fire(onStart_, "OnStart", generation)) return;
      }
      // Full() is infinite here, so MoveTo has no end to go to. With a duration of 2 and position
      // 5, the end of loop 2 is shown.
      RenderLoopEnd(Split(position_).first);
      ReachEnd(true, generation);
      return;
    }
    MoveTo(Full(), withCallbacks, true);
  } catch (const std::exception& e) {
    FailAndKill(e);
  }
}

void TweenCore::Pause() {
  if (killed_ || WarnNested(nested_, kind_, "Pause")) return;
  playing_ = false;
}

void TweenCore::Play() {
  if (killed_ || WarnNested(nested_, kind_, "Play")) return;
  // Does nothing with no way left to go: a finished tween needs Restart or PlayBackwards, and one
  // running backwards must be past position 0.
  if (backwards_ ? position_ > 0 : !complete_) playing_ = true;
}

void TweenCore::PlayForward() {
  if (killed_ || WarnNested(nested_, kind_, "PlayForward")) return;
  backwards_ = false;
  Play();
}

void TweenCore::PlayBackwards() {
  if (killed_ || WarnNested(nested_, kind_, "PlayBackwards")) return;
  backwards_ = true;
  Play();
}

void TweenCore::Rewind(bool includeDelay) {
  if (killed_ || WarnNested(nested_, kind_, "Rewind") || KillIfOrphaned()) return;
  ++generation_;
  playing_ = false;
  backwards_ = false;
  try {
    // Before startup no start values have been captured, so there is nothing to show.
    if (startedUp_) Teleport(0);
  } catch (const std::exception& e) {
    FailAndKill(e);
    return;
  }
  position_ = 0;
  complete_ = false;
  elapsedDelay_ = includeDelay ? 0 : delay_;
  OnRewound();
  // A finished task is dropped so that a later await waits for the new run; a pending one is kept,
  // and its awaiters carry over.
  if (done_ && done_->IsCompleted()) done_.reset();
  completedOnce_ = false;
}

void TweenCore::Restart(bool includeDelay) {
  if (killed_ || WarnNested(nested_, kind_, "Restart")) return;
  Rewind(includeDelay);
  if (!killed_) playing_ = true;
}

void TweenCore::Goto(double position, bool andPlay) {
  if (killed_ || WarnNested(nested_, kind_, "Goto") || KillIfOrphaned()) return;
  // Checked explicitly because clamping would let NaN through.
  if (std::isnan(position)) throw std::invalid_argument("[" + std::string(kind_) + "] Goto needs a time, not NaN.");
  ++generation_;
  elapsedDelay_ = delay_;
  const double p = std::clamp(position, 0.0, Full());
  try {
    // A jump skips OnUpdate and OnStepComplete, but can still fire OnStart and OnComplete.
    MoveTo(p, false, true);
  } catch (const std::exception& e) {
    FailAndKill(e);
    return;
  }
  if (!killed_ && !complete_) playing_ = andPlay;
}

Task<void> TweenCore::AwaitCompletion() {
  // completedOnce_ lets an await on an autokilled tween succeed, while one killed before its end
  // reports cancellation.
  if (killed_) return completedOnce_ ? CompletedTask() : FromCanceled<void>();
  if (complete_) return CompletedTask();
  if (!done_) done_.emplace();
  return done_->GetTask();
}

void TweenCore::MarkNested() {
  if (nested_) throw std::logic_error("[" + std::string(kind_) + "] The tween is already part of a sequence.");
  if (killed_) throw std::logic_error("[" + std::string(kind_) + "] A killed tween cannot be added to a sequence.");
  // Time already waited in the delay counts as started, since the sequence must drive the tween
  // from its very beginning.
  if (startedUp_ || position_ > 0 || elapsedDelay_ > 0)
    throw std::logic_error("[" + std::string(kind_) + "] A tween that has started cannot be added to a sequence.");
  if (loops_ < 0)
    throw std::invalid_argument("[" + std::string(kind_) +
                                "] A tween with endless loops cannot be part of a sequence.");
  nested_ = true;
}

}  // namespace eng::detail
