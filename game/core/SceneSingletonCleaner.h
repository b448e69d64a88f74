#pragma once
// The live scene managers, in registration order without duplicates.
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
  static std::vector<Entry>& allSceneSingletons();
  // Calls ResetInstance() on every entry listed when the call began, in registration order,
  // then empties the list; a failure ends the loop and leaves the list as it was.
  static void ResetStatics();
};
