#pragma once
// The live scene managers of the running engine, in registration order without duplicates (a
// new engine starts with none; without an engine nothing is listed).
#include "game/core/CleanupRegistry.h"
#include "game/core/ISceneSingletonCleanup.h"

#include <vector>

class SceneSingletonCleaner {
 public:
  static void RegisterSceneSingleton(ISceneSingletonCleanup* entry) { Registry::Register(entry); }
  static void UnregisterSceneSingleton(ISceneSingletonCleanup* entry) { Registry::Unregister(entry); }
  // The listed entries whose objects still exist.
  static std::vector<ISceneSingletonCleanup*> AllSceneSingletons() { return Registry::All(); }

 private:
  friend struct SingletonCleanerTestAccess;
  using Registry = CleanupRegistry<ISceneSingletonCleanup>;
  // Calls ResetInstance() on every entry listed when the call began, in registration order,
  // then empties the list; a failure ends the loop and leaves the list as it was.
  static void ResetStatics() {
    Registry::VisitAllThenClear([](ISceneSingletonCleanup& entry) { entry.ResetInstance(); });
  }
};
