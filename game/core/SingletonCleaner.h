#pragma once
// The live persistent managers of the running engine, in registration order without
// duplicates (a new engine starts with none; without an engine nothing is listed).
#include "game/core/CleanupRegistry.h"
#include "game/core/ISingletonCleanup.h"

#include <vector>

class SingletonCleaner {
 public:
  // Appends the entry unless it is already listed.
  static void RegisterSingleton(ISingletonCleanup* entry) { Registry::Register(entry); }
  // Removes the entry when listed.
  static void UnregisterSingleton(ISingletonCleanup* entry) { Registry::Unregister(entry); }
  // Calls Cleanup() on every entry listed when the call began, in registration order, then
  // empties the list. A Cleanup that fails ends the loop, reaches the caller and leaves the
  // list as it was.
  static void CleanupAllSingletons() {
    Registry::VisitAllThenClear([](ISingletonCleanup& entry) { entry.Cleanup(); });
  }
  // The listed entries whose objects still exist.
  static std::vector<ISingletonCleanup*> AllSingletons() { return Registry::All(); }

 private:
  friend struct SingletonCleanerTestAccess;
  using Registry = CleanupRegistry<ISingletonCleanup>;
  static void ResetStatics() { CleanupAllSingletons(); }
};
