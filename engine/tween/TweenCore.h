#pragma once
// The timeline shared by every tween and sequence: delay, loops, easing, play state, callbacks.
//
// Positions are in seconds. A tween's own position runs from 0 to Duration() x loops (the delay
// is kept apart); a parent sequence drives a nested tween by its local time, which includes the
// nested tween's delay. Every move goes through MoveTo, which applies values and fires callbacks
// in time order. A callback may kill, complete or move the tween it belongs to: each such
// operation bumps a generation counter, and a move that sees the counter change stops at once.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEnums.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace eng {

class GameObject;
class TweenManager;

namespace detail {

// An ease with its parameters, or a custom curve.
struct EaseSpec {
  Ease ease = Ease::OutQuad;
  float overshoot = easing::kDefaultOvershoot;
  float period = 0;
  EaseCurve curve;
  float Evaluate(float t) const;
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  // Times closer than this count as equal when a delay or a tween reaches its end.
  static constexpr double kEpsilon = 1e-9;

  TweenCore(TweenManager* manager, double duration, const char* kind);
  virtual ~TweenCore();
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  virtual bool IsSequence() const { return false; }
  const char* Kind() const { return kind_; }

  // ---- Settings. Timing settings (delay, loops, relative, from) need a tween that has not
  // started and is not nested yet; they throw std::logic_error otherwise.
  void SetEase(EaseSpec ease) { ease_ = std::move(ease); }
  void SetDelay(double seconds);
  virtual void SetLoops(int loops, LoopType type);
  void SetUpdate(UpdateType type, bool unscaled);
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  void SetRelative(bool relative);
  virtual void From(bool relative);
  void SetTarget(const void* id, const Object* object);
  void SetId(std::string id) { id_ = std::move(id); }
  void SetLink(GameObject& object, LinkBehaviour behaviour);
  void SetOnStart(std::function<void()> fn) { onStart_ = std::move(fn); }
  void SetOnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); }
  void SetOnStepComplete(std::function<void()> fn) { onStepComplete_ = std::move(fn); }
  void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
  void SetOnKill(std::function<void()> fn) { onKill_ = std::move(fn); }

  // ---- Control (ignored, with a warning, on a tween nested in a sequence).
  void Kill(bool complete);
  void Complete(bool withCallbacks);
  void Pause();
  void Play();
  void PlayForward();
  void PlayBackwards();
  void Restart(bool includeDelay);
  void Rewind(bool includeDelay);
  void Goto(double position, bool andPlay);
  Task<void> AwaitCompletion();

  // ---- Queries
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const;
  bool IsComplete() const { return complete_; }
  bool IsBackwards() const { return backwards_; }
  bool IsNested() const { return nested_; }
  bool HasStarted() const { return startedUp_; }
  double Elapsed(bool includeLoops) const;
  double Duration(bool includeLoops) const;
  double Delay() const { return delay_; }
  int Loops() const { return loops_; }
  int CompletedLoops() const;
  const void* TargetId() const { return targetId_; }
  const std::string& Id() const { return id_; }
  bool Unscaled() const { return unscaled_; }
  UpdateType GetUpdateType() const { return updateType_; }

  // ---- Driven by the manager and by parent sequences.
  bool TickableIn(UpdateType type, long frame) const {
    return !killed_ && !nested_ && playing_ && updateType_ == type && createdFrame_ < frame;
  }
  void RootTick(double dt);
  // Moves a nested tween to `local` seconds from its start (its delay included).
  void GotoNested(double local, bool callbacks);
  // Delay plus all loops; infinite for endless loops.
  double Span() const { return delay_ + Full(); }
  void MarkNested();
  // Kills without callbacks and lets go of everything (the engine is shutting down).
  virtual void Abandon();

 protected:
  // Captures start values the first time the tween starts. May throw.
  virtual void Startup() {}
  // Shows loop `loop` at `local` seconds into it (leaf tweens).
  virtual void Render(int loop, double local) = 0;
  // Moves from position `from` to `to` with callbacks. Returns false when interrupted.
  virtual bool Advance(double from, double to, uint64_t generation);
  // Shows position `p` without callbacks.
  virtual void Teleport(double p);
  // Shows the end of loop `loop` (an endless tween completed by hand).
  virtual void RenderLoopEnd(int loop) { Render(loop, duration_); }
  virtual void KillChildren() {}
  virtual void ReleaseResources() {}
  virtual void OnRewound() {}

  // Runs a callback; false when the tween was killed or moved elsewhere meanwhile.
  bool Fire(const std::function<void()>& fn, const char* what, uint64_t generation);
  // Total time of all loops; 0 for a zero-length tween; infinite for endless loops.
  double Full() const;
  // Loop index and time into it for a position; the end counts as the end of the last loop.
  std::pair<int, double> Split(double p) const;
  int LoopsDone(double p) const;
  // Eased progress of loop `loop` at `local` seconds, with yoyo runs mirrored.
  float EasedAt(int loop, double local) const;
  bool TargetGone() const;
  void ThrowIfLocked(const char* what) const;

  TweenManager* manager_;
  const char* kind_;
  double duration_;
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  EaseSpec ease_;
  bool relative_ = false;
  bool isFrom_ = false;
  bool fromRelative_ = false;
  uint64_t generation_ = 0;
  double position_ = 0;
  bool killed_ = false;
  bool complete_ = false;

 private:
  friend class SequenceCore;
  bool MoveTo(double p, bool callbacks, bool edges);
  bool ReachEnd(bool fireComplete, uint64_t generation);
  void KillInternal();
  void FailAndKill(const std::exception& e);
  bool KillIfOrphaned();
  bool LinkHolds() const;
  bool LinkGone() const;

  bool unscaled_ = false;
  UpdateType updateType_ = UpdateType::Normal;
  bool autoKill_ = true;
  const void* targetId_ = nullptr;
  Ref<const Object> target_;
  bool hasTargetObject_ = false;
  std::string id_;
  Ref<GameObject> link_;
  bool hasLink_ = false;
  LinkBehaviour linkBehaviour_ = LinkBehaviour::KillOnDestroy;
  std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

  long createdFrame_ = 0;
  double elapsedDelay_ = 0;
  bool startedUp_ = false;
  bool startFired_ = false;
  bool playing_ = true;
  bool backwards_ = false;
  bool nested_ = false;
  bool completedOnce_ = false;
  std::optional<CompletionSource<void>> done_;
};

}  // namespace detail
}  // namespace eng
