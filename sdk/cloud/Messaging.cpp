/*
 * Resolves the push messaging through the engine service; after Use with a null pointer, Get makes
 * a fresh local one.
 */
#include "sdk/cloud/Messaging.h"

#include "engine/core/Engine.h"
#include "sdk/cloud/LocalMessaging.h"

namespace sdk {

IMessaging& Messaging::Current() { return eng::Engine::Get().Service<Messaging>().Get(); }

IMessaging& Messaging::Get() {
  if (!current_) current_ = std::make_shared<LocalMessaging>();
  return *current_;
}

}  // namespace sdk
