/*
 * Worker threads take jobs from one mutex-guarded queue in submission order, and destruction lets
 * them empty it before joining.
 */
#include "engine/core/ThreadPool.h"

#include "engine/core/Engine.h"

namespace eng {

ThreadPool::ThreadPool(unsigned threads) {
  // With no threads, a submitted job would never run and WaitIdle would block forever.
  if (threads == 0) threads = 1;
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

void ThreadPool::Submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push(std::move(job));
  }
  cv_.notify_one();
}

void ThreadPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void ThreadPool::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping and drained
      job = std::move(jobs_.front());
      jobs_.pop();
      // Raised under the same lock as the pop, so WaitIdle cannot mistake a just-taken job for
      // idleness.
      ++busy_;
    }
    job();
    // Releases the job's captures outside the lock and before busy_ drops, so they are gone when
    // WaitIdle returns.
    job = nullptr;
    {
      std::lock_guard lock(mutex_);
      --busy_;
      if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
  }
}

ThreadPool& detail::CurrentWorkers() { return Engine::Get().Workers(); }

}  // namespace eng
