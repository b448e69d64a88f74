/*
 * Applies remotely configured values to the define table in memory and notes which keys changed.
 * FetchRemote runs the steps in order: check dependencies, hand the table's rows over as defaults,
 * fetch, activate, then compare and overwrite row by row. The flags and the dependency status live
 * in a state kept by the running engine, which the getters read.
 */
#include "game/services/OvRemoteProp.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/DefineData.h"
#include "sdk/cloud/CloudDependencies.h"
#include "sdk/cloud/RemoteConfig.h"

#include <set>
#include <stdexcept>

namespace {

struct RemoteState {
  explicit RemoteState(eng::Engine&) {}
  std::map<std::string, bool> abTestCheckMap;
  sdk::DependencyStatus dependencyStatus = sdk::DependencyStatus::UnavailableOther;
};

RemoteState& State() { return eng::Engine::Get().Service<RemoteState>(); }

}  // namespace

bool OvRemoteProp::IsTargetB(const std::string& key) {
  const auto& map = State().abTestCheckMap;
  auto it = map.find(key);
  return it != map.end() && it->second;
}

const std::map<std::string, bool>& OvRemoteProp::AbTestCheckMap() { return State().abTestCheckMap; }

sdk::DependencyStatus OvRemoteProp::dependencyStatus() { return State().dependencyStatus; }

eng::Task<void> OvRemoteProp::FetchRemote() {
  bool processing = false;
  bool fetchSuccess = false;
  sdk::ICloudDependencies& dependencies = sdk::CloudDependencies::Current();
  const sdk::DependencyStatus status = co_await dependencies.CheckAndFixDependenciesAsync();
  State().dependencyStatus = status;
  if (status == sdk::DependencyStatus::Available)
    processing = true;
  else
    eng::Log::Error("[OvRemoteProp] Could not resolve all cloud dependencies: {}", static_cast<int>(status));
  // Flags from an earlier pass stay in force on this exit.
  if (!processing) co_return;

  const auto rows = GameData::DefineData::Rows();
  sdk::IRemoteConfig::Defaults defaults;
  std::set<std::string> seen;
  if (rows)
    for (const auto& row : *rows) {
      // insert reports false for a key already seen, so a repeated key stops the pass before the
      // service gets any defaults.
      if (!seen.insert(row->key).second)
        throw std::invalid_argument("[OvRemoteProp] The define key \"" + row->key + "\" is given twice");
      defaults.emplace_back(row->key, row->value);
    }
  sdk::IRemoteConfig& remote = sdk::RemoteConfig::Current();
  co_await remote.SetDefaultsAsync(std::move(defaults));

  // A fetch that throws is only logged; whether the pass goes on is decided by the status read
  // below.
  try {
    co_await remote.FetchAsync();
  } catch (const eng::OperationCanceled&) {
    eng::Log::Info("Remote Canceled");
  } catch (const std::exception&) {
    eng::Log::Info("Remote IsFaulted");
  }
  try {
    if (const std::optional<sdk::RemoteFetchInfo> info = remote.Info()) {
      if (info->lastFetchStatus != sdk::LastFetchStatus::Success)
        eng::Log::Info("Remote LastFetchStatus:{0}", sdk::LastFetchStatusName(info->lastFetchStatus));
      else
        fetchSuccess = true;
    }
  } catch (const std::exception&) {
    fetchSuccess = false;
  }
  if (!fetchSuccess) co_return;

  // Cleared only after a successful fetch, so keys no longer sent lose their flag.
  State().abTestCheckMap.clear();
  co_await remote.ActivateAsync();
  // Read again, because the table may have changed while the calls above were awaited.
  const auto current = GameData::DefineData::Rows();
  if (!current) co_return;
  for (const std::string& key : remote.Keys()) {
    std::shared_ptr<GameData::DefineData> row;
    for (const auto& r : *current)
      if (r->key == key) {
        row = r;
        break;
      }
    if (!row) continue;
    const sdk::RemoteValue value = remote.GetValue(key);
    if (value.source == sdk::RemoteValueSource::Default || !row->enable) continue;
    // Compared before the row is overwritten, or no difference would be found: row "10" and remote
    // "12" give true, then the row becomes "12".
    State().abTestCheckMap[key] = row->value != value.text;
    row->value = value.text;
  }
}
