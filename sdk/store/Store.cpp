/*
 * Creates the local store from the settings on the first Get and returns that same object
 * afterwards, unless Use has replaced it.
 */
#include "sdk/store/Store.h"

#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "sdk/store/LocalStore.h"

namespace sdk {

IStore& Store::Current() { return eng::Engine::Get().Service<Store>().Get(); }

IStore& Store::Get() {
  if (!current_) {
    const eng::Environment& environment = eng::Environment::Get();
    const eng::Settings& settings = environment.GetSettings();
    std::filesystem::path ledger = ":memory:";  // no data folder: a ledger for this run only
    if (environment.HasFolders()) ledger = environment.Folders().PersistentDataPath() / LocalStore::kLedgerFileName;
    // current_ is assigned only after both settings parse. A bad value throws and leaves it empty,
    // so the next call tries again.
    current_ = std::make_shared<LocalStore>(LocalStore::ParseOutcome(settings.GetString("store.purchase_result")),
                                            LocalStore::ParseInterrupt(settings.GetString("store.interrupt")),
                                            std::move(ledger));
  }
  return *current_;
}

}  // namespace sdk
