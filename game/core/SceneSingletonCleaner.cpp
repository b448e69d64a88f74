#include "game/core/SceneSingletonCleaner.h"

#include <algorithm>

std::vector<SceneSingletonCleaner::Entry>& SceneSingletonCleaner::allSceneSingletons() {
  static std::vector<Entry> list;
  return list;
}

void SceneSingletonCleaner::RegisterSceneSingleton(ISceneSingletonCleanup* entry) {
  if (!entry) return;
  auto& list = allSceneSingletons();
  std::erase_if(list, [](const Entry& e) { return !e.Alive(); });
  if (std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.entry == entry; })) return;
  auto* object = dynamic_cast<eng::Object*>(entry);
  list.push_back(Entry{entry, eng::Ref<eng::Object>(object), object != nullptr});
}

void SceneSingletonCleaner::UnregisterSceneSingleton(ISceneSingletonCleanup* entry) {
  std::erase_if(allSceneSingletons(), [&](const Entry& e) { return e.entry == entry; });
}

std::vector<ISceneSingletonCleanup*> SceneSingletonCleaner::AllSceneSingletons() {
  std::vector<ISceneSingletonCleanup*> out;
  for (const Entry& e : allSceneSingletons())
    if (e.Alive()) out.push_back(e.entry);
  return out;
}

void SceneSingletonCleaner::ResetStatics() {
  std::vector<Entry> copy = allSceneSingletons();
  for (const Entry& e : copy)
    if (e.Alive()) e.entry->ResetInstance();
  allSceneSingletons().clear();
}
