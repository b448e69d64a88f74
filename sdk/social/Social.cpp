/*
 * Makes the local SDK with the delay from the settings on the first Get, unless Use has already
 * filled the slot.
 */
#include "sdk/social/Social.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "sdk/social/LocalSocialSdk.h"

namespace sdk {

ISocialSdk& Social::Current() { return eng::Engine::Get().Service<Social>().Get(); }

ISocialSdk& Social::Get() {
  if (!current_)
    current_ =
        std::make_shared<LocalSocialSdk>(eng::Environment::Get().GetSettings().GetDouble("social.init_delay_seconds"));
  return *current_;
}

}  // namespace sdk
