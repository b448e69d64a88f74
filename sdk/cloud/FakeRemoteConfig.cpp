/*
 * Counts each fetch and passes the scripted status and values to EndFetch before a scripted
 * failure or cancellation throws.
 */
#include "sdk/cloud/FakeRemoteConfig.h"

#include <stdexcept>

namespace sdk {

eng::Task<void> FakeRemoteConfig::FetchAsync() {
  ++fetches;
  EndFetch(status, remote);
  if (end == FetchEnd::Faulted) throw std::runtime_error("the remote configuration could not be fetched");
  if (end == FetchEnd::Canceled) throw eng::OperationCanceled();
  co_return;
}

}  // namespace sdk
