#pragma once
// A scriptable dependency check for tests: every check waits until the test answers it (or fails it).
#include "sdk/cloud/ICloudDependencies.h"

#include <exception>
#include <vector>

namespace sdk {

class FakeCloudDependencies : public ICloudDependencies {
 public:
  eng::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
  // Answers every pending check.
  void Answer(DependencyStatus status);
  void Fail(std::exception_ptr error);

  int checks = 0;

 private:
  std::vector<eng::CompletionSource<DependencyStatus>> pending_;
};

}  // namespace sdk
