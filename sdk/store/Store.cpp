#include "sdk/store/Store.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "sdk/store/LocalStore.h"

namespace sdk {

IStore& Store::Current() { return eng::Engine::Get().Service<Store>().Get(); }

IStore& Store::Get() {
  if (!current_) {
    current_ = std::make_shared<LocalStore>(
        LocalStore::ParseOutcome(eng::Environment::Get().GetSettings().GetString("store.purchase_result")));
  }
  return *current_;
}

}  // namespace sdk
