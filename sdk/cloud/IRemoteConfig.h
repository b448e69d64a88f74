#pragma once
// The cloud backend's remote configuration: defaults set by the game, a fetch of the remote
// values (which may fail or be cancelled), the last fetch's information, the activation of the
// fetched values, the keys it knows and each key's value with its source. Its continuations run on
// the main thread.
#include "engine/core/Task.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

enum class RemoteValueSource { Static, Default, Remote };
enum class LastFetchStatus { Success, Failure, Pending };

struct RemoteValue {
  std::string text;
  RemoteValueSource source = RemoteValueSource::Static;
};

struct RemoteFetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
};

// "Success", "Failure", "Pending".
const char* LastFetchStatusName(LastFetchStatus status);

class IRemoteConfig {
 public:
  using Defaults = std::vector<std::pair<std::string, std::string>>;

  virtual ~IRemoteConfig() = default;
  virtual eng::Task<void> SetDefaultsAsync(Defaults defaults) = 0;
  // Fails (or is cancelled) when the fetch does; the fetch information tells its status either way.
  virtual eng::Task<void> FetchAsync() = 0;
  // None before any fetch.
  virtual std::optional<RemoteFetchInfo> Info() const = 0;
  // Makes the last fetched values the active ones; true when something changed.
  virtual eng::Task<bool> ActivateAsync() = 0;
  // Every key with a default or an active remote value, defaults first in their order.
  virtual std::vector<std::string> Keys() const = 0;
  virtual RemoteValue GetValue(const std::string& key) const = 0;
};

}  // namespace sdk
