#pragma once
// A scriptable remote configuration for tests: a fetch ends at once with the status and the remote
// values the test set (or fails or is cancelled when told).
#include "sdk/cloud/RemoteConfigValues.h"

namespace sdk {

class FakeRemoteConfig : public RemoteConfigValues {
 public:
  enum class FetchEnd { Completed, Faulted, Canceled };

  eng::Task<void> FetchAsync() override;

  std::vector<std::pair<std::string, std::string>> remote;
  LastFetchStatus status = LastFetchStatus::Success;
  FetchEnd end = FetchEnd::Completed;
  int fetches = 0;
};

}  // namespace sdk
