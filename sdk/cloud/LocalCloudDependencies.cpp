/*
 * Answers each check from its own real-time timer, without examining anything on the device.
 */
#include "sdk/cloud/LocalCloudDependencies.h"

#include "engine/core/Scheduler.h"

#include <stdexcept>

namespace sdk {

LocalCloudDependencies::LocalCloudDependencies(double delaySeconds) : delaySeconds_(delaySeconds) {
  // The negated comparison also refuses NaN.
  if (!(delaySeconds_ >= 0)) throw std::invalid_argument("cloud.dependency_check_seconds must be 0 or more");
}

eng::Task<DependencyStatus> LocalCloudDependencies::CheckAndFixDependenciesAsync() {
  eng::CompletionSource<DependencyStatus> answer;
  // The callback holds its own copy of the completion source, which lets it answer after this
  // method has returned.
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, delaySeconds_,
                                     [answer]() mutable { answer.TrySetResult(DependencyStatus::Available); });
  return answer.GetTask();
}

}  // namespace sdk
