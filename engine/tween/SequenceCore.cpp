/*
 * Plays a list of nested tweens and callbacks against one playhead. The building methods fill
 * elements_ and extend duration_, and are refused once the sequence has started or is nested.
 * During play, Advance splits a move into loops, Seek splits each loop into stops, and
 * MoveChildrenTo brings the elements to each stop, while Render, Teleport and RenderLoopEnd place
 * them silently in one step. Child moves and callbacks can run outside code, so false travels up
 * this chain to end the move when the generation no longer matches or the sequence was killed.
 */
#include "engine/tween/SequenceCore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng::detail {

SequenceCore::SequenceCore(TweenManager* manager) : TweenCore(manager, 0, "Sequence") {
  // A sequence keeps its elements' timing unless an ease is asked for.
  ease_ = EaseSpec{Ease::Linear};
}

void SequenceCore::SetLoops(int loops, LoopType type) {
  if (type == LoopType::Incremental)
    throw std::invalid_argument("[Sequence] Incremental loops are not supported on sequences.");
  TweenCore::SetLoops(loops, type);
}

void SequenceCore::ThrowIfSealed(const char* what) const {
  if (killed_) throw std::logic_error(std::string("[Sequence] ") + what + " on a killed sequence.");
  if (HasStarted() || IsNested())
    throw std::logic_error(std::string("[Sequence] ") + what +
                           ": a sequence cannot change once it has started or is part of another sequence.");
}

void SequenceCore::CheckTime(double t, const char* what) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(t >= 0) || std::isinf(t))
    throw std::invalid_argument(std::string("[Sequence] ") + what + " must be zero or positive, not " +
                                std::to_string(t) + ".");
}

void SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
  ThrowIfSealed("Adding a tween");
  CheckTime(at, "The insertion time");
  if (!tween) throw std::invalid_argument("[Sequence] Cannot add an empty tween handle.");
  if (tween.get() == this) throw std::invalid_argument("[Sequence] A sequence cannot contain itself.");
  // Comes before any change to the timeline, so a tween refused here leaves the sequence as it
  // was.
  tween->MarkNested();
  Element e;
  e.at = at;
  e.span = tween->Span();
  e.tween = tween;
  elements_.push_back(std::move(e));
  // Join reads this. After appending spans of 2 and 1, lastStart_ is 2 and duration_ 3; joining a
  // span of 4 starts it at 2 and stretches duration_ to 6.
  lastStart_ = at;
  duration_ = std::max(duration_, at + elements_.back().span);
}

void SequenceCore::AppendInterval(double seconds) {
  ThrowIfSealed("Appending an interval");
  CheckTime(seconds, "An interval");
  lastStart_ = duration_;
  duration_ += seconds;
}

void SequenceCore::PrependInterval(double seconds) {
  ThrowIfSealed("Prepending an interval");
  CheckTime(seconds, "An interval");
  for (auto& e : elements_) e.at += seconds;
  // The interval counts as the last element added, so a following Join starts at 0 beside it.
  lastStart_ = 0;
  duration_ += seconds;
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
  ThrowIfSealed("Adding a callback");
  CheckTime(at, "The callback time");
  if (!fn) throw std::invalid_argument("[Sequence] Cannot add an empty callback.");
  Element e;
  e.at = at;
  e.callback = std::move(fn);
  elements_.push_back(std::move(e));
  lastStart_ = at;
  duration_ = std::max(duration_, at);
}

double SequenceCore::Map(int loop, double local) const {
  double l = local;
  if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) l = duration_ - l;
  // Plain linear skips the round trip through float and keeps full precision. With a duration of
  // 4, local 1 in an odd yoyo loop gives 3.
  if (!ease_.curve && ease_.ease == Ease::Linear) return l;
  if (duration_ <= 0) return 0;
  return duration_ * static_cast<double>(ease_.Evaluate(static_cast<float>(l / duration_)));
}

// The start is left out and the end included, so moves 1 to 2 and 2 to 3 fire a callback at 2
// once.
bool SequenceCore::InWindow(double c, const Window& w) {
  if (w.includeStart && c == w.from) return true;
  return w.forward ? (c > w.from && c <= w.to) : (c < w.from && c >= w.to);
}

bool SequenceCore::MoveChild(Element& element, double local, bool callbacks, uint64_t generation) {
  if (element.failed || element.local == local) return true;
  // Recorded before the move, so a repeated request for the same time is skipped. The initial -1
  // lets the first move to 0 through.
  element.local = local;
  std::shared_ptr<TweenCore> child = element.tween;  // the child may outlive this element's slot
  if (child->TargetGone()) {
    element.failed = true;
    return true;
  }
  try {
    child->GotoNested(local, callbacks);
  } catch (const std::exception& e) {
    Log::Warning("[Sequence] A nested {} stopped after a failure: {}", child->Kind(), e.what());
    element.failed = true;
  }
  return generation_ == generation && !killed_;
}

bool SequenceCore::MoveChildrenTo(double s, bool callbacks, uint64_t generation, const Window* window) {
  const size_t n = elements_.size();
  // Elements that start later go back to their start, latest first.
  for (size_t i = n; i-- > 0;) {
    // Only tweens already moved past their start are taken back; untouched ones stay untouched
    // until the playhead reaches them.
    Element& e = elements_[i];
    if (e.tween && s < e.at && e.local > 0)
      if (!MoveChild(e, 0, callbacks, generation)) return false;
  }
  // Elements that have ended show their end, in order.
  for (size_t i = 0; i < n; ++i) {
    Element& e = elements_[i];
    if (e.tween && e.at + e.span <= s)
      if (!MoveChild(e, e.span, callbacks, generation)) return false;
  }
  // Running elements and the callbacks of this instant, in insertion order (reversed backwards).
  const bool forward = !window || window->forward;
  for (size_t j = 0; j < n; ++j) {
    Element& e = elements_[forward ? j : n - 1 - j];
    if (e.tween) {
      if (e.at <= s && s < e.at + e.span)
        if (!MoveChild(e, s - e.at, callbacks, generation)) return false;
    } else if (window && e.at == s && InWindow(e.at, *window)) {
      // The exact comparison of times works because Seek uses the element's own `at` as a stop.
      if (!Fire(e.callback, "A sequence callback", generation)) return false;
    }
  }
  return true;
}

bool SequenceCore::Seek(double a, double b, bool callbacks, bool includeStart, uint64_t generation) {
  if (!callbacks) return MoveChildrenTo(b, false, generation, nullptr);
  const Window window{a, b, b >= a, includeStart};
  std::vector<double> times;
  for (const Element& e : elements_) {
    if (e.tween) {
      // For a tween at 1 with span 2 and a callback at 2, a move from 0 to 4 stops at 1, 2, 3 and
      // 4.
      for (double x : {e.at, e.at + e.span})
        if (window.forward ? (x > a && x < b) : (x < a && x > b)) times.push_back(x);
    } else if (InWindow(e.at, window)) {
      times.push_back(e.at);
    }
  }
  times.push_back(b);
  if (window.forward)
    std::sort(times.begin(), times.end());
  else
    std::sort(times.begin(), times.end(), std::greater<double>());
  // Each stop fires all callbacks of its instant, so a repeated stop would fire them twice.
  times.erase(std::unique(times.begin(), times.end()), times.end());
  for (double t : times)
    if (!MoveChildrenTo(t, true, generation, &window)) return false;
  return true;
}

bool SequenceCore::Advance(double from, double to, uint64_t generation) {
  if (duration_ <= 0) {
    const bool ok = Seek(0, 0, true, fresh_, generation);
    fresh_ = false;
    if (!ok) return false;
    if (!Fire(onUpdate_, "OnUpdate", generation)) return false;
    return complete_ || Fire(onStepComplete_, "OnStepComplete", generation);
  }
  auto [loop, local] = Split(from);
  double s = Map(loop, local);
  const auto [toLoop, toLocal] = Split(to);
  if (to >= from) {
    // From loop 0 at 1 s to loop 2 at 1 s, with linear ease and a duration of 2, restart loops
    // seek 1 to 2, 0 to 2, 0 to 1; yoyo loops seek 1 to 2, 2 to 0, 0 to 1.
    while (loop < toLoop) {
      const double end = Map(loop, duration_);
      const bool ok = Seek(s, end, true, fresh_, generation);
      fresh_ = false;
      if (!ok || !Fire(onStepComplete_, "OnStepComplete", generation)) return false;
      ++loop;
      if (loopType_ == LoopType::Yoyo) {
        s = end;
      } else {
        // The jump back to 0 is silent; setting fresh_ afterwards lets the next Seek fire the
        // callbacks at 0.
        if (!MoveChildrenTo(0, false, generation, nullptr)) return false;
        s = 0;
        fresh_ = true;
      }
    }
    const bool ok = Seek(s, Map(toLoop, toLocal), true, fresh_, generation);
    fresh_ = false;
    if (!ok) return false;
    if (to >= Full() && from < Full() && !Fire(onStepComplete_, "OnStepComplete", generation)) return false;
  } else {
    // Backwards, loop boundaries do not fire OnStepComplete.
    while (loop > toLoop) {
      const double start = Map(loop, 0);
      if (!Seek(s, start, true, false, generation)) return false;
      --loop;
      if (loopType_ == LoopType::Yoyo) {
        s = start;
      } else {
        if (!MoveChildrenTo(duration_, false, generation, nullptr)) return false;
        s = duration_;
      }
    }
    if (!Seek(s, Map(toLoop, toLocal), true, false, generation)) return false;
  }
  return Fire(onUpdate_, "OnUpdate", generation);
}

void SequenceCore::Render(int loop, double local) { MoveChildrenTo(Map(loop, local), false, generation_, nullptr); }

void SequenceCore::Teleport(double p) {
  const auto [loop, local] = Split(p);
  MoveChildrenTo(Map(loop, local), false, generation_, nullptr);
  // Landing at the very start leaves the callbacks at 0 due; landing later counts them as passed.
  fresh_ = p <= 0;
}

// In an odd yoyo loop with linear ease, the end maps to sequence time 0.
void SequenceCore::RenderLoopEnd(int loop) { MoveChildrenTo(Map(loop, duration_), false, generation_, nullptr); }

void SequenceCore::KillChildren() {
  for (auto& e : elements_)
    if (e.tween) e.tween->KillInternal();
}

void SequenceCore::ReleaseResources() {
  // Elements stay (a move in progress may still hold one); only the callbacks go.
  for (auto& e : elements_) e.callback = nullptr;
}

void SequenceCore::Abandon() {
  for (auto& e : elements_)
    if (e.tween) e.tween->Abandon();
  TweenCore::Abandon();
}

}  // namespace eng::detail
