#pragma once
// Worker threads for file writes, parsing and web requests; results come back to the main thread.
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>
#include <type_traits>
#include <vector>

namespace eng {

class ThreadPool {
 public:
  explicit ThreadPool(unsigned threads);
  ~ThreadPool();  // finishes queued work, then joins
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void Submit(std::function<void()> job);
  // Waits until every submitted job has finished.
  void WaitIdle();

 private:
  void Loop();
  std::mutex mutex_;
  std::condition_variable cv_;
  std::condition_variable idle_;
  std::queue<std::function<void()>> jobs_;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

namespace detail {
ThreadPool& CurrentWorkers();

template <class R>
struct WorkerJob {
  std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> result{};
  std::exception_ptr error;
};

template <class F, class R = std::invoke_result_t<F&>>
class WorkerAwaiter {
 public:
  explicit WorkerAwaiter(F fn) : fn_(std::move(fn)), job_(std::make_shared<WorkerJob<R>>()) {}
  bool await_ready() const { return false; }
  bool Suspend(Waiter w) {
    Scheduler& scheduler = Scheduler::Current();
    CurrentWorkers().Submit([fn = std::move(fn_), job = job_, w = std::move(w), &scheduler]() mutable {
      try {
        if constexpr (std::is_void_v<R>)
          fn();
        else
          job->result.emplace(fn());
      } catch (...) {
        job->error = std::current_exception();
      }
      scheduler.PostFromAnyThread([w = std::move(w)] { w.Resume(); });
    });
    return true;
  }
  R await_resume() {
    if (job_->error) std::rethrow_exception(job_->error);
    if constexpr (!std::is_void_v<R>) return std::move(*job_->result);
  }

 private:
  F fn_;
  std::shared_ptr<WorkerJob<R>> job_;
};
}  // namespace detail

// Runs `fn` on a worker thread; the awaiting coroutine resumes on the main thread with its
// result (or its exception). `fn` must not touch engine objects.
// Build a lambda with captures that own memory before the co_await, not inside it
// (`auto work = [path] {...}; co_await RunOnWorker(std::move(work));`): GCC 12 destroys a
// capturing lambda made inside a co_await expression twice.
template <class F>
auto RunOnWorker(F fn) {
  return detail::WorkerAwaiter<F>(std::move(fn));
}

}  // namespace eng
