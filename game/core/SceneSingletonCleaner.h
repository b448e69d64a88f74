#pragma once
// The live scene managers of the running engine, in registration order without duplicates (a
// new engine starts with none; without an engine nothing is listed).
#include "engine/core/Object.h"
#include "game/core/ISceneSingletonCleanup.h"

#include <vector>

class SceneSingletonCleaner {
 public:
  static void RegisterSceneSingleton(ISceneSingletonCleanup* entry);
  static void UnregisterSceneSingleton(ISceneSingletonCleanup* entry);
  // The listed entries whose objects still exist.
  static std::vector<ISceneSingletonCleanup*> AllSceneSingletons();

 private:
  friend struct SingletonCleanerTestAccess;
  struct Entry {
    ISceneSingletonCleanup* entry;
    eng::Ref<eng::Object> object;
    bool isObject;
    bool Alive() const { return !isObject || static_cast<bool>(object); }
  };
  // The running engine's list (made on first use; std::logic_error without an engine), or
  // null when it has none.
  static std::vector<Entry>& allSceneSingletons();
  static std::vector<Entry>* TryAllSceneSingletons();
  // Calls ResetInstance() on every entry listed when the call began, in registration order,
  // then empties the list; a failure ends the loop and leaves the list as it was.
  static void ResetStatics();
};
