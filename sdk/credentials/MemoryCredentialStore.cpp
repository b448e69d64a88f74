/*
 * Answers lookups with a copy, so an empty stored secret stays distinct from an unknown name's
 * nullopt.
 */
#include "sdk/credentials/MemoryCredentialStore.h"

namespace sdk {

std::optional<std::string> MemoryCredentialStore::Get(const std::string& name) const {
  auto it = secrets_.find(name);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

}  // namespace sdk
