#pragma once
// The list behind SingletonCleaner and SceneSingletonCleaner: the live entries of one kind in the
// running engine, in registration order without duplicates (a new engine starts with none;
// without an engine nothing is listed). An entry that is an engine object leaves the list when
// its object is gone.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <vector>

template <class I>
class CleanupRegistry {
 public:
  // Appends the entry unless it is already listed (entries whose objects are gone are dropped on
  // the way).
  static void Register(I* entry) {
    if (!entry || !eng::Engine::TryGet()) return;
    std::vector<Entry>& list = eng::Engine::Get().Service<List>().entries;
    std::erase_if(list, [](const Entry& e) { return !e.Alive(); });
    if (std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.entry == entry; })) return;
    auto* object = dynamic_cast<eng::Object*>(entry);
    list.push_back(Entry{entry, eng::Ref<eng::Object>(object), object != nullptr});
  }
  // Removes the entry when listed.
  static void Unregister(I* entry) {
    if (auto* list = TryList()) std::erase_if(*list, [&](const Entry& e) { return e.entry == entry; });
  }
  // The listed entries whose objects still exist.
  static std::vector<I*> All() {
    std::vector<I*> out;
    if (auto* list = TryList())
      for (const Entry& e : *list)
        if (e.Alive()) out.push_back(e.entry);
    return out;
  }
  // Calls `visit` on every entry listed when the call began whose object still exists, in
  // registration order, then empties the list. A visit that fails ends the loop, reaches the
  // caller and leaves the list as it was. (A visit may destroy objects whose destruction
  // unregisters them: the loop runs over a copy.)
  template <class Visit>
  static void VisitAllThenClear(Visit visit) {
    auto* list = TryList();
    if (!list) return;
    const std::vector<Entry> copy = *list;
    for (const Entry& e : copy)
      if (e.Alive()) visit(*e.entry);
    if (auto* after = TryList()) after->clear();
  }

 private:
  struct Entry {
    I* entry;
    eng::Ref<eng::Object> object;  // empty for entries that are not engine objects
    bool isObject;
    bool Alive() const { return !isObject || static_cast<bool>(object); }
  };
  // The running engine's list (made on first use, destroyed with the engine).
  struct List {
    explicit List(eng::Engine&) {}
    std::vector<Entry> entries;
  };
  static std::vector<Entry>* TryList() {
    eng::Engine* engine = eng::Engine::TryGet();
    List* owned = engine ? engine->TryService<List>() : nullptr;
    return owned ? &owned->entries : nullptr;
  }
};
