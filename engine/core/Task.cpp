#include "engine/core/Task.h"

#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <vector>

namespace eng {

CallerInfo CallerInfo::From(const std::source_location& loc) {
  // "void Foo::Bar(int)" -> "Bar"
  std::string_view f = loc.function_name();
  if (auto paren = f.find('('); paren != std::string_view::npos) f = f.substr(0, paren);
  if (auto colon = f.rfind("::"); colon != std::string_view::npos) f = f.substr(colon + 2);
  if (auto space = f.rfind(' '); space != std::string_view::npos) f = f.substr(space + 1);
  return CallerInfo{std::string(f), static_cast<int>(loc.line())};
}

namespace detail {
namespace {
bool IsCanceled(const std::exception_ptr& e) {
  if (!e) return false;
  try {
    std::rethrow_exception(e);
  } catch (const OperationCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}
std::exception_ptr OwnerCanceled() {
  return std::make_exception_ptr(OperationCanceled("The owner of this task was destroyed."));
}

// Destroys a suspended frame without resuming anyone: its task is dropped as cancelled.
void Abandon(FrameNode& frame) {
  if (frame.done || frame.running) return;
  frame.done = true;
  auto st = std::move(frame.state);
  frame.handle.destroy();
  if (st) CancelAbandoned(std::move(st));
}

// The coroutines started while an engine runs, weakly, oldest first: when the engine goes, its
// scheduler's shutdown destroys every one still suspended, before the engine's services.
class FrameRegistry {
 public:
  explicit FrameRegistry(Engine&) {}
  void Add(const FramePtr& frame) {
    // Finished frames are dropped now and then, so that a long run does not grow the list.
    if (frames_.size() >= 64 && (frames_.size() & (frames_.size() - 1)) == 0)
      std::erase_if(frames_, [](const std::weak_ptr<FrameNode>& w) { return w.expired(); });
    frames_.push_back(frame);
  }
  // Destroys the suspended frames, the newest first; whether there were any.
  bool DestroySuspended() {
    // Held here while they go: destroying one frame may let go of others.
    std::vector<FramePtr> suspended;
    for (const auto& weak : frames_)
      if (FramePtr frame = weak.lock(); frame && !frame->done && !frame->running)
        suspended.push_back(std::move(frame));
    std::erase_if(frames_, [](const std::weak_ptr<FrameNode>& w) { return w.expired(); });
    // As a stack unwinds: a callee goes before the caller whose locals it may use.
    for (auto it = suspended.rbegin(); it != suspended.rend(); ++it) Abandon(**it);
    return !suspended.empty();
  }

 private:
  std::vector<std::weak_ptr<FrameNode>> frames_;
};
}  // namespace

bool DestroySuspendedFrames(const Scheduler& scheduler) {
  Engine* engine = Engine::TryGet();
  if (!engine || &engine->GetScheduler() != &scheduler) return false;
  FrameRegistry* registry = engine->TryService<FrameRegistry>();
  return registry && registry->DestroySuspended();
}

void CancelBoundFrames(LifeBlock& life) {
  auto frames = std::move(life.frames);
  life.frames.clear();
  for (auto& weak : frames)
    if (FramePtr f = weak.lock()) f->Cancel();
}

FrameNode::~FrameNode() {
  // Dropped while suspended: nobody will ever resume it.
  Abandon(*this);
}

void FrameNode::Resume(uint64_t ticket) {
  if (done || ticket != suspension) return;
  // Nothing runs on in the engine's teardown: the frame is destroyed with the rest.
  if (const Scheduler* s = Scheduler::TryCurrent(); s && s->ShuttingDown()) return;
  if (OwnerGone()) {
    Cancel();
    return;
  }
  FramePtr keep = shared_from_this();
  running = true;
  handle.resume();
  running = false;
}

void FrameNode::Cancel() {
  if (done) return;
  if (running) {
    cancelRequested = true;
    return;
  }
  done = true;
  auto st = state;
  handle.destroy();
  if (st && !st->done) st->FinishWithError(OwnerCanceled());
}

TaskStateBase::~TaskStateBase() {
  if (error && !observed && !forgotten && !IsCanceled(error))
    Log::Error("[Task] A task failed and nobody observed it: {}", DescribeException(error));
}

bool TaskStateBase::Canceled() const { return IsCanceled(error); }

void TaskStateBase::Finish() {
  done = true;
  if (forgotten && error && !IsCanceled(error)) Log::Error("[Task] {}", DescribeException(error));
  auto conts = std::move(continuations);
  continuations.clear();
  auto cbs = std::move(callbacks);
  callbacks.clear();
  for (auto& c : conts) c.Resume();
  for (auto& fn : cbs) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error("[Task] A completion callback failed: {}", e.what());
    }
  }
}

void ForgetState(const std::shared_ptr<TaskStateBase>& state) {
  if (state->forgotten) return;
  state->forgotten = true;
  if (state->done && state->error && !IsCanceled(state->error)) {
    state->observed = true;
    Log::Error("[Task] {}", DescribeException(state->error));
  }
}

void CancelAbandoned(std::shared_ptr<TaskStateBase> state) {
  if (Scheduler* s = Scheduler::TryCurrent()) {
    s->CancelAbandoned(std::move(state));
    return;
  }
  // No engine any more: nothing may run, so the awaiters are dropped without resuming.
  state->done = true;
  state->error = std::make_exception_ptr(OperationCanceled());
  state->observed = true;
  auto conts = std::move(state->continuations);
  state->continuations.clear();
  state->callbacks.clear();
}

void PostToScheduler(std::function<void()> fn) {
  if (Scheduler* s = Scheduler::TryCurrent(); s && !s->ShuttingDown()) s->Post(std::move(fn));
}

void PromiseBase::Attach(std::coroutine_handle<> h, std::shared_ptr<TaskStateBase> state) {
  self_ = std::make_shared<FrameNode>();
  self_->handle = h;
  self_->owner = owner_;
  self_->state = std::move(state);
  node_ = self_;
  if (Engine* engine = Engine::TryGet(); engine && !engine->GetScheduler().ShuttingDown())
    engine->Service<FrameRegistry>().Add(self_);
  if (owner_) {
    auto& frames = owner_->frames;
    // Drop entries of finished frames now and then, so long-lived owners do not grow.
    if (frames.size() >= 16 && (frames.size() & (frames.size() - 1)) == 0)
      std::erase_if(frames, [](const std::weak_ptr<FrameNode>& w) { return w.expired(); });
    frames.push_back(self_);
  }
}

void PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
  FramePtr node = promise->node_.lock();
  std::shared_ptr<TaskStateBase> st = node->state;
  node->done = true;
  node->state.reset();
  h.destroy();
  st->Finish();
}

}  // namespace detail

Task<void> CompletedTask() {
  CompletionSource<void> s;
  s.TrySetResult();
  return s.GetTask();
}

}  // namespace eng
