/*
 * Keeps a list, owned by the running engine, of the live scene singletons so that all their
 * instance slots can be reset together. Singletons add themselves on waking and leave on
 * destruction. Registering creates the list when needed, while the other operations use the Try
 * lookup and do nothing without one.
 */
#include "game/core/SceneSingletonCleaner.h"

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

std::vector<SceneSingletonCleaner::Entry>& SceneSingletonCleaner::allSceneSingletons() {
  return eng::Engine::Get().Service<EngineOwned<std::vector<Entry>>>().value;
}

std::vector<SceneSingletonCleaner::Entry>* SceneSingletonCleaner::TryAllSceneSingletons() {
  eng::Engine* engine = eng::Engine::TryGet();
  auto* owned = engine ? engine->TryService<EngineOwned<std::vector<Entry>>>() : nullptr;
  return owned ? &owned->value : nullptr;
}

void SceneSingletonCleaner::RegisterSceneSingleton(ISceneSingletonCleanup* entry) {
  if (!entry || !eng::Engine::TryGet()) return;
  auto& list = allSceneSingletons();
  // Dead entries go first: a new object may reuse a dead one's address and would then be taken for
  // a duplicate.
  std::erase_if(list, [](const Entry& e) { return !e.Alive(); });
  if (std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.entry == entry; })) return;
  // The interface has no lifetime tracking of its own, so the entry also keeps a Ref to the engine
  // object behind it, and a flag for whether there is one.
  auto* object = dynamic_cast<eng::Object*>(entry);
  list.push_back(Entry{entry, eng::Ref<eng::Object>(object), object != nullptr});
}

void SceneSingletonCleaner::UnregisterSceneSingleton(ISceneSingletonCleanup* entry) {
  if (auto* list = TryAllSceneSingletons()) std::erase_if(*list, [&](const Entry& e) { return e.entry == entry; });
}

std::vector<ISceneSingletonCleanup*> SceneSingletonCleaner::AllSceneSingletons() {
  std::vector<ISceneSingletonCleanup*> out;
  if (auto* list = TryAllSceneSingletons())
    for (const Entry& e : *list)
      if (e.Alive()) out.push_back(e.entry);
  return out;
}

void SceneSingletonCleaner::ResetStatics() {
  if (!TryAllSceneSingletons()) return;
  // Works on a copy, since a reset may change the list. Alive is asked just before each call, so
  // an entry that died during an earlier reset is skipped.
  std::vector<Entry> copy = allSceneSingletons();
  for (const Entry& e : copy)
    if (e.Alive()) e.entry->ResetInstance();
  if (auto* list = TryAllSceneSingletons()) list->clear();
}
