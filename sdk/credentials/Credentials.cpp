/*
 * Creates the credential storage on demand; a reference from Get is good only while its
 * implementation is held, so get it anew after Use.
 */
#include "sdk/credentials/Credentials.h"

#include "engine/core/Engine.h"
#include "sdk/credentials/MemoryCredentialStore.h"

namespace sdk {

ICredentialStore& Credentials::Current() { return eng::Engine::Get().Service<Credentials>().Get(); }

ICredentialStore& Credentials::Get() {
  if (!current_) current_ = std::make_shared<MemoryCredentialStore>();
  return *current_;
}

}  // namespace sdk
