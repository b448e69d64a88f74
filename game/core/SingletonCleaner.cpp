#include "game/core/SingletonCleaner.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace {

// A list owned by the running engine (made on first use, destroyed with the engine).
template <class T>
struct EngineOwned {
  explicit EngineOwned(eng::Engine&) {}
  T value;
};

}  // namespace

std::vector<SingletonCleaner::Entry>& SingletonCleaner::allSingletons() {
  return eng::Engine::Get().Service<EngineOwned<std::vector<Entry>>>().value;
}

std::vector<SingletonCleaner::Entry>* SingletonCleaner::TryAllSingletons() {
  eng::Engine* engine = eng::Engine::TryGet();
  auto* owned = engine ? engine->TryService<EngineOwned<std::vector<Entry>>>() : nullptr;
  return owned ? &owned->value : nullptr;
}

void SingletonCleaner::RegisterSingleton(ISingletonCleanup* entry) {
  if (!entry || !eng::Engine::TryGet()) return;
  auto& list = allSingletons();
  // Entries whose objects are gone are dropped on the way.
  std::erase_if(list, [](const Entry& e) { return !e.Alive(); });
  if (std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.entry == entry; })) return;
  auto* object = dynamic_cast<eng::Object*>(entry);
  list.push_back(Entry{entry, eng::Ref<eng::Object>(object), object != nullptr});
}

void SingletonCleaner::UnregisterSingleton(ISingletonCleanup* entry) {
  if (auto* list = TryAllSingletons()) std::erase_if(*list, [&](const Entry& e) { return e.entry == entry; });
}

void SingletonCleaner::CleanupAllSingletons() {
  if (!TryAllSingletons()) return;
  // A Cleanup destroys objects whose destruction unregisters them: loop over a copy.
  std::vector<Entry> copy = allSingletons();
  for (const Entry& e : copy)
    if (e.Alive()) e.entry->Cleanup();
  if (auto* list = TryAllSingletons()) list->clear();
}

std::vector<ISingletonCleanup*> SingletonCleaner::AllSingletons() {
  std::vector<ISingletonCleanup*> out;
  if (auto* list = TryAllSingletons())
    for (const Entry& e : *list)
      if (e.Alive()) out.push_back(e.entry);
  return out;
}

void SingletonCleaner::ResetStatics() { CleanupAllSingletons(); }
