#include "game/core/SingletonCleaner.h"

#include <algorithm>

std::vector<SingletonCleaner::Entry>& SingletonCleaner::allSingletons() {
  static std::vector<Entry> list;
  return list;
}

void SingletonCleaner::RegisterSingleton(ISingletonCleanup* entry) {
  if (!entry) return;
  auto& list = allSingletons();
  // Entries whose objects are gone (an engine that shut down) are dropped on the way.
  std::erase_if(list, [](const Entry& e) { return !e.Alive(); });
  if (std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.entry == entry; })) return;
  auto* object = dynamic_cast<eng::Object*>(entry);
  list.push_back(Entry{entry, eng::Ref<eng::Object>(object), object != nullptr});
}

void SingletonCleaner::UnregisterSingleton(ISingletonCleanup* entry) {
  std::erase_if(allSingletons(), [&](const Entry& e) { return e.entry == entry; });
}

void SingletonCleaner::CleanupAllSingletons() {
  // A Cleanup destroys objects whose destruction unregisters them: loop over a copy.
  std::vector<Entry> copy = allSingletons();
  for (const Entry& e : copy)
    if (e.Alive()) e.entry->Cleanup();
  allSingletons().clear();
}

std::vector<ISingletonCleanup*> SingletonCleaner::AllSingletons() {
  std::vector<ISingletonCleanup*> out;
  for (const Entry& e : allSingletons())
    if (e.Alive()) out.push_back(e.entry);
  return out;
}

void SingletonCleaner::ResetStatics() { CleanupAllSingletons(); }
