#pragma once
// The shared part of the remote-configuration stand-ins: defaults, fetched and active values, and
// the answers built from them.
#include "sdk/cloud/IRemoteConfig.h"

#include <map>

namespace sdk {

class RemoteConfigValues : public IRemoteConfig {
 public:
  eng::Task<void> SetDefaultsAsync(Defaults defaults) override;
  std::optional<RemoteFetchInfo> Info() const override { return info_; }
  eng::Task<bool> ActivateAsync() override;
  std::vector<std::string> Keys() const override;
  RemoteValue GetValue(const std::string& key) const override;

 protected:
  // A fetch's end: its status, and on success the values it brought.
  void EndFetch(LastFetchStatus status, const std::vector<std::pair<std::string, std::string>>& fetched);

 private:
  Defaults defaults_;
  std::vector<std::pair<std::string, std::string>> fetched_;
  std::vector<std::pair<std::string, std::string>> active_;
  std::optional<RemoteFetchInfo> info_;
};

}  // namespace sdk
