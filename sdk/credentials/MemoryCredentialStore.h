#pragma once
// Credential storage that keeps its secrets in memory for the life of the process: the stand-in
// where no secret store runs, and the one tests read back.
#include "sdk/credentials/ICredentialStore.h"

#include <map>

namespace sdk {

class MemoryCredentialStore : public ICredentialStore {
 public:
  void Set(const std::string& name, const std::string& secret) override { secrets_[name] = secret; }
  std::optional<std::string> Get(const std::string& name) const override;
  void Delete(const std::string& name) override { secrets_.erase(name); }

 private:
  std::map<std::string, std::string> secrets_;
};

}  // namespace sdk
