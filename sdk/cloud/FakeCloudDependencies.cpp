/*
 * Collects one completion source per check and settles all of them together with a status or an
 * error.
 */
#include "sdk/cloud/FakeCloudDependencies.h"

namespace sdk {

eng::Task<DependencyStatus> FakeCloudDependencies::CheckAndFixDependenciesAsync() {
  ++checks;
  pending_.emplace_back();
  return pending_.back().GetTask();
}

void FakeCloudDependencies::Answer(DependencyStatus status) {
  // Emptied before answering, so a check started meanwhile waits for the next answer.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) p.TrySetResult(status);
}

void FakeCloudDependencies::Fail(std::exception_ptr error) {
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) p.TrySetException(error);
}

}  // namespace sdk
