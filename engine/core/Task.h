#pragma once
// Coroutine tasks that start eagerly and resume on the main thread.
//
// A `Task<T>` runs synchronously up to its first suspension. Every suspended
// coroutine is held by whatever will resume it (a timer, a completion source, an
// awaited task); when the last holder lets go without resuming it, the coroutine
// is destroyed and its awaiters see OperationCanceled. A coroutine that is a member
// of an engine object (its first parameter is the object) is bound to it: it is
// never resumed once the object is destroyed.
//
// Two rules for GCC 12: a capturing lambda coroutine must outlive its task (name the lambda,
// then call it: a temporary closure dies while the coroutine still reads its captures), and a
// lambda whose captures own memory must be built before a co_await expression, not inside it.
#include "engine/core/Object.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

// Cancellation arrives as this exception at the awaiting caller.
class OperationCanceled : public std::runtime_error {
 public:
  OperationCanceled() : std::runtime_error("The operation was canceled.") {}
  using std::runtime_error::runtime_error;
};

// The calling member's name and line, for diagnostics (e.g. queued actions).
struct CallerInfo {
  std::string member;
  int line = 0;
  static CallerInfo From(const std::source_location& loc = std::source_location::current());
};
// Captures the enclosing function's name and the current line.
#define ENG_CALLER \
  ::eng::CallerInfo { __func__, __LINE__ }

namespace detail {

struct TaskStateBase;

// One suspended coroutine frame.
struct FrameNode : std::enable_shared_from_this<FrameNode> {
  std::coroutine_handle<> handle;
  std::shared_ptr<LifeBlock> owner;      // bound object, if any
  std::shared_ptr<TaskStateBase> state;  // the task this frame completes
  uint64_t suspension = 0;               // bumped at every suspension
  bool done = false;                     // finished, cancelled or destroyed
  bool running = false;
  bool cancelRequested = false;

  FrameNode() = default;
  FrameNode(const FrameNode&) = delete;
  FrameNode& operator=(const FrameNode&) = delete;
  ~FrameNode();

  // Resumes the frame if `ticket` is still its current suspension; a frame whose
  // owner is gone is cancelled instead.
  void Resume(uint64_t ticket);
  // Destroys the suspended frame and cancels its task (synchronously resuming awaiters).
  void Cancel();
  bool OwnerGone() const { return owner && !owner->alive; }
};
using FramePtr = std::shared_ptr<FrameNode>;

// A handle to resume one particular suspension of a frame.
struct Waiter {
  FramePtr frame;
  uint64_t ticket = 0;
  void Resume() const {
    if (frame) frame->Resume(ticket);
  }
  explicit operator bool() const { return frame != nullptr; }
};

// Result slot shared by a task, its frame and its awaiters.
struct TaskStateBase {
  bool done = false;
  bool forgotten = false;
  bool observed = false;
  std::exception_ptr error;
  std::vector<Waiter> continuations;
  std::vector<std::function<void()>> callbacks;

  virtual ~TaskStateBase();
  bool Canceled() const;
  // Marks the task complete and resumes everyone awaiting it, in order.
  void Finish();
  void FinishWithError(std::exception_ptr e) {
    error = std::move(e);
    Finish();
  }
  void AddContinuation(Waiter w) { continuations.push_back(std::move(w)); }
  void RethrowIfFailed() {
    observed = true;
    if (error) std::rethrow_exception(error);
  }
};

template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// Posts work to be run at the scheduler's next resumption pass (used when a frame
// is dropped from a destructor and its awaiters must not be resumed in place).
void PostToScheduler(std::function<void()> fn);

// Everything our awaitables share: they get the waiter to resume instead of a raw handle.
template <class A>
concept EngineAwaitable = requires(A a, Waiter w) {
  { a.await_ready() } -> std::convertible_to<bool>;
  { a.Suspend(std::move(w)) } -> std::convertible_to<bool>;
  a.await_resume();
};

class PromiseBase {
 public:
  template <class... Args>
  explicit PromiseBase(Args&... args) {
    if constexpr (sizeof...(Args) > 0) BindFirst(args...);
  }

  // Wraps every awaited expression so the frame is resumed through its node.
  template <EngineAwaitable A>
  auto await_transform(A&& awaitable) {
    struct Bound {
      A inner;
      PromiseBase* promise;
      bool ownerGone = false;
      bool await_ready() { return inner.await_ready(); }
      bool await_suspend(std::coroutine_handle<>) {
        FramePtr node = promise->node_.lock();
        if (node->OwnerGone() || node->cancelRequested) {
          ownerGone = true;
          return false;
        }
        const uint64_t ticket = ++node->suspension;
        bool suspended = inner.Suspend(Waiter{node, ticket});
        if (suspended) promise->self_.reset();
        return suspended;
      }
      decltype(auto) await_resume() {
        if (ownerGone) throw OperationCanceled("The owner of this task was destroyed.");
        return inner.await_resume();
      }
    };
    return Bound{std::forward<A>(awaitable), this};
  }

 protected:
  void Attach(std::coroutine_handle<> h, std::shared_ptr<TaskStateBase> state);
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() noexcept {}
    PromiseBase* promise;
  };

 private:
  template <class First, class... Rest>
  void BindFirst(First& first, Rest&...) {
    using F = std::remove_cvref_t<First>;
    if constexpr (std::is_base_of_v<Object, F>) owner_ = first.Life();
  }
  std::shared_ptr<LifeBlock> owner_;
  std::weak_ptr<FrameNode> node_;
  FramePtr self_;  // keeps the frame until its first suspension
};

}  // namespace detail

template <class T = void>
class Task;

namespace detail {
template <class T>
struct TaskPromise : PromiseBase {
  using PromiseBase::PromiseBase;
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  Task<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return FinalAwaiter{this}; }
  template <class U>
  void return_value(U&& v) {
    state->value.emplace(std::forward<U>(v));
  }
  void unhandled_exception() { state->error = std::current_exception(); }
};
template <>
struct TaskPromise<void> : PromiseBase {
  using PromiseBase::PromiseBase;
  std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
  Task<void> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return FinalAwaiter{this}; }
  void return_void() {}
  void unhandled_exception() { state->error = std::current_exception(); }
};

void ForgetState(const std::shared_ptr<TaskStateBase>& state);
// Cancels a task whose producer is gone: awaiters are resumed at the scheduler's next
// pass (or dropped when the engine is shutting down).
void CancelAbandoned(std::shared_ptr<TaskStateBase> state);
}  // namespace detail

// An eagerly started asynchronous operation with a result of type T.
template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using value_type = T;

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  bool IsValid() const { return state_ != nullptr; }
  bool IsCompleted() const { return state_ && state_->done; }
  bool IsFaulted() const { return IsCompleted() && state_->error && !state_->Canceled(); }
  bool IsCanceled() const { return IsCompleted() && state_->Canceled(); }
  bool IsCompletedSuccessfully() const { return IsCompleted() && !state_->error; }

  // The result of a completed task (rethrows its failure). Throws std::logic_error if still running.
  decltype(auto) Result() const {
    if (!IsCompleted()) throw std::logic_error("Task.Result read before the task completed.");
    state_->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
  }

  // Runs a callback when the task completes (at once if it already has).
  void OnCompleted(std::function<void()> fn) const {
    if (state_->done)
      fn();
    else
      state_->callbacks.push_back(std::move(fn));
  }

  // Lets the task run on its own; a failure other than cancellation is logged.
  void Forget() const {
    if (state_) detail::ForgetState(state_);
  }

  // Awaiting (engine awaitable protocol).
  bool await_ready() const { return state_->done; }
  bool Suspend(detail::Waiter w) const {
    state_->AddContinuation(std::move(w));
    return true;
  }
  T await_resume() const {
    state_->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) {
      if constexpr (std::is_copy_constructible_v<T>)
        return *state_->value;
      else
        return std::move(*state_->value);
    }
  }

  const std::shared_ptr<detail::TaskState<T>>& State() const { return state_; }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  Attach(std::coroutine_handle<TaskPromise<T>>::from_promise(*this), state);
  return Task<T>(state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
  Attach(std::coroutine_handle<TaskPromise<void>>::from_promise(*this), state);
  return Task<void>(state);
}
}  // namespace detail

// A task completed from outside: the first Set wins, later ones have no effect.
// When the last copy of a source is destroyed unset, its task is canceled, so an
// awaiter is never left waiting for a producer that no longer exists.
template <class T = void>
class CompletionSource {
 public:
  CompletionSource() : guard_(std::make_shared<Guard>()) {}

  Task<T> GetTask() const { return Task<T>(guard_->state); }

  template <class U = T>
  requires(!std::is_void_v<U>) bool TrySetResult(U value) {
    auto& s = guard_->state;
    if (s->done) return false;
    s->value.emplace(std::move(value));
    s->Finish();
    return true;
  }
  bool TrySetResult() requires std::is_void_v<T> {
    auto& s = guard_->state;
    if (s->done) return false;
    s->Finish();
    return true;
  }
  bool TrySetException(std::exception_ptr e) {
    auto& s = guard_->state;
    if (s->done) return false;
    s->FinishWithError(std::move(e));
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }
  bool IsCompleted() const { return guard_->state->done; }

 private:
  struct Guard {
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
    Guard() = default;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      if (!state->done) detail::CancelAbandoned(state);
    }
  };
  std::shared_ptr<Guard> guard_;
};

// A task that has already completed.
Task<void> CompletedTask();
template <class T>
Task<T> FromResult(T value) {
  CompletionSource<T> s;
  s.TrySetResult(std::move(value));
  return s.GetTask();
}
template <class T = void>
Task<T> FromException(std::exception_ptr e) {
  CompletionSource<T> s;
  s.TrySetException(std::move(e));
  return s.GetTask();
}
template <class T = void>
Task<T> FromCanceled() {
  CompletionSource<T> s;
  s.TrySetCanceled();
  return s.GetTask();
}

}  // namespace eng
