#pragma once
// The platform's secure credential storage: secrets (sign-in tokens) by name. Values never reach
// a log.
#include <optional>
#include <string>

namespace sdk {

class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  virtual void Set(const std::string& name, const std::string& secret) = 0;
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
  virtual void Delete(const std::string& name) = 0;
};

}  // namespace sdk
