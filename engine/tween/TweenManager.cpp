/*
 * Holds the registered tweens and advances them from two engine hooks, one for the frame and one
 * for physics steps. Tick walks the list in place and removes dead or nested entries only when the
 * outermost pass ends. Operations by id or target work on a snapshot from Collect, so callbacks
 * may create or kill tweens meanwhile.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace eng {

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  normalHook_ = engine.AddHook(FrameHook::Tweens, [this] { Tick(UpdateType::Normal); });
  fixedHook_ = engine.AddHook(FrameHook::PhysicsStep, [this] { Tick(UpdateType::Fixed); });
}

TweenManager::~TweenManager() {
  // The hooks capture this manager, so they are removed before anything is taken down.
  engine_.RemoveHook(normalHook_);
  engine_.RemoveHook(fixedHook_);
  auto tweens = std::move(tweens_);
  tweens_.clear();
  for (auto& t : tweens) t->Abandon();
}

TweenManager& TweenManager::Get() { return Engine::Get().Service<TweenManager>(); }

void TweenManager::SetDefaultEase(Ease ease, float overshootOrAmplitude, float period) {
  defaultEase_ = detail::EaseSpec{ease, overshootOrAmplitude, period, {}};
}

long TweenManager::CurrentFrame() const { return engine_.FrameCount(); }

void TweenManager::Register(std::shared_ptr<detail::TweenCore> tween) { tweens_.push_back(std::move(tween)); }

void TweenManager::Tick(UpdateType type) {
  const long frame = engine_.FrameCount();
  const bool fixed = type == UpdateType::Fixed;
  // In a fixed pass both steps are the same constant, so the unscaled setting makes no difference
  // there.
  const double scaled = fixed ? Engine::kFixedDeltaTime : engine_.DeltaTime();
  const double unscaled = fixed ? Engine::kFixedDeltaTime : engine_.UnscaledDeltaTime();
  // A callback could enter Tick again; only the outermost pass cleans up, which keeps the indices
  // of the outer loop valid.
  const bool outer = !ticking_;
  ticking_ = true;
  // Tweens made during this pass (by callbacks) wait for the next one: they were made this frame.
  const size_t n = tweens_.size();
  // Walks by index because a callback may register a tween and make the vector reallocate, which
  // would invalidate iterators.
  for (size_t i = 0; i < n; ++i) {
    detail::TweenCore* t = tweens_[i].get();  // kept alive by the list: nothing is removed during the pass
    if (t->TickableIn(type, frame)) t->RootTick(t->Unscaled() ? unscaled : scaled);
  }
  if (outer) {
    ticking_ = false;
    std::erase_if(tweens_, [](const auto& t) { return !t->IsActive() || t->IsNested(); });
  }
}

// Returns shared pointers, which keep each matching tween alive while callbacks run and the list
// changes.
template <class Match>
std::vector<std::shared_ptr<detail::TweenCore>> TweenManager::Collect(Match match) const {
  std::vector<std::shared_ptr<detail::TweenCore>> out;
  for (const auto& t : tweens_)
    if (t->IsActive() && !t->IsNested() && match(*t)) out.push_back(t);
  return out;
}

int TweenManager::KillAll(const void* target, bool complete) {
  // Null is also the target id of tweens that have no target, and matching it would kill all of
  // those.
  if (!target) return 0;
  int n = 0;
  for (auto& t : Collect([target](const detail::TweenCore& c) { return c.TargetId() == target; })) {
    if (!t->IsActive()) continue;  // an earlier kill's callback may have killed it
    t->Kill(complete);
    ++n;
  }
  return n;
}

int TweenManager::KillById(std::string_view id, bool complete) {
  int n = 0;
  for (auto& t : Collect([id](const detail::TweenCore& c) { return c.Id() == id; })) {
    if (!t->IsActive()) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

int TweenManager::CompleteById(std::string_view id) {
  int n = 0;
  for (auto& t : Collect([id](const detail::TweenCore& c) { return c.Id() == id; })) {
    if (!t->IsActive()) continue;
    // Passing false skips OnUpdate and OnStepComplete; OnComplete still fires.
    t->Complete(false);
    ++n;
  }
  return n;
}

int TweenManager::PauseById(std::string_view id) {
  auto list = Collect([id](const detail::TweenCore& c) { return c.Id() == id; });
  for (auto& t : list) t->Pause();
  return static_cast<int>(list.size());
}

int TweenManager::PlayById(std::string_view id) {
  auto list = Collect([id](const detail::TweenCore& c) { return c.Id() == id; });
  for (auto& t : list) t->Play();
  // Counts every match, including finished tweens that Play leaves stopped.
  return static_cast<int>(list.size());
}

int TweenManager::RestartById(std::string_view id) {
  auto list = Collect([id](const detail::TweenCore& c) { return c.Id() == id; });
  for (auto& t : list) t->Restart(true);
  return static_cast<int>(list.size());
}

// A tween held still by a disabled linked object does not count as playing.
bool TweenManager::IsTweening(const void* target) const {
  for (const auto& t : tweens_)
    if (t->IsActive() && !t->IsNested() && t->TargetId() == target && t->IsPlaying()) return true;
  return false;
}

// Dead tweens can remain in the list until a pass ends, so they are filtered out here.
size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->IsActive() && !t->IsNested(); }));
}

}  // namespace eng
