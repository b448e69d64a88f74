/*
 * Keeps values in three layers: a successful fetch replaces the fetched ones, activation copies
 * those over the active ones, and lookups prefer active to default. Fetched values stay invisible
 * to Keys and GetValue until ActivateAsync runs.
 */
#include "sdk/cloud/RemoteConfigValues.h"

#include <algorithm>

namespace sdk {

const char* LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success:
      return "Success";
    case LastFetchStatus::Failure:
      return "Failure";
    case LastFetchStatus::Pending:
      return "Pending";
  }
  return "Pending";
}

eng::Task<void> RemoteConfigValues::SetDefaultsAsync(Defaults defaults) {
  defaults_ = std::move(defaults);
  co_return;
}

eng::Task<bool> RemoteConfigValues::ActivateAsync() {
  // Compared before the copy, so a second activation without a new fetch gives false; the same
  // pairs in another order count as a change.
  const bool changed = active_ != fetched_;
  active_ = fetched_;
  co_return changed;
}

void RemoteConfigValues::EndFetch(LastFetchStatus status,
                                  const std::vector<std::pair<std::string, std::string>>& fetched) {
  info_ = RemoteFetchInfo{status};
  // A failed fetch keeps the values of the last successful one.
  if (status == LastFetchStatus::Success) fetched_ = fetched;
}

std::vector<std::string> RemoteConfigValues::Keys() const {
  std::vector<std::string> keys;
  auto add = [&](const std::string& key) {
    // Keeps first-seen order, defaults first, and lists a key of both layers once.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  };
  for (const auto& [key, value] : defaults_) add(key);
  for (const auto& [key, value] : active_) add(key);
  return keys;
}

RemoteValue RemoteConfigValues::GetValue(const std::string& key) const {
  for (const auto& [k, v] : active_)
    if (k == key) return {v, RemoteValueSource::Remote};
  for (const auto& [k, v] : defaults_)
    if (k == key) return {v, RemoteValueSource::Default};
  return {};
}

}  // namespace sdk
