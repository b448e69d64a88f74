#pragma once
// The live persistent managers of the running engine, in registration order without
// duplicates (a new engine starts with none; without an engine nothing is listed).
#include "engine/core/Object.h"
#include "game/core/ISingletonCleanup.h"

#include <vector>

class SingletonCleaner {
 public:
  // Appends the entry unless it is already listed.
  static void RegisterSingleton(ISingletonCleanup* entry);
  // Removes the entry when listed.
  static void UnregisterSingleton(ISingletonCleanup* entry);
  // Calls Cleanup() on every entry listed when the call began, in registration order, then
  // empties the list. A Cleanup that fails ends the loop, reaches the caller and leaves the
  // list as it was.
  static void CleanupAllSingletons();
  // The listed entries whose objects still exist.
  static std::vector<ISingletonCleanup*> AllSingletons();

 private:
  friend struct SingletonCleanerTestAccess;
  struct Entry {
    ISingletonCleanup* entry;
    eng::Ref<eng::Object> object;  // empty for entries that are not engine objects
    bool isObject;
    bool Alive() const { return !isObject || static_cast<bool>(object); }
  };
  // The running engine's list (made on first use; std::logic_error without an engine), or
  // null when it has none.
  static std::vector<Entry>& allSingletons();
  static std::vector<Entry>* TryAllSingletons();
  static void ResetStatics();
};
