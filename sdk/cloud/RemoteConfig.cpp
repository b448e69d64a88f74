#include "sdk/cloud/RemoteConfig.h"

#include "engine/core/Engine.h"
#include "sdk/cloud/RemoteConfigValues.h"

namespace sdk {
namespace {
// The local remote configuration: the backend holds no remote values.
class LocalRemoteConfig final : public RemoteConfigValues {
 public:
  eng::Task<void> FetchAsync() override {
    EndFetch(LastFetchStatus::Success, {});
    co_return;
  }
};
}  // namespace

IRemoteConfig& RemoteConfig::Current() { return eng::Engine::Get().Service<RemoteConfig>().Get(); }

IRemoteConfig& RemoteConfig::Get() {
  if (!current_) current_ = std::make_shared<LocalRemoteConfig>();
  return *current_;
}

}  // namespace sdk
