#pragma once
// The remote configuration over the define table (DefineData): its rows are the service's
// defaults; a fetch that succeeds activates the remote values and writes them into the enabled
// rows in memory (the table itself is never written back), recording per key whether the fetched
// text differs from the row's value: the A/B flag IsTargetB answers. Keys valued from the
// defaults, disabled rows and keys without a row get no flag. A dependency status other than
// Available, or a fetch whose last status is not Success, changes nothing. State is per engine;
// main thread only.
#include "engine/core/Task.h"
#include "sdk/cloud/ICloudDependencies.h"

#include <map>
#include <string>

class OvRemoteProp {
 public:
  // Fetches, activates and applies the remote values (see above). Fails when a step throws (a
  // repeated key in the table, the service); rows updated before keep their new values.
  static eng::Task<void> FetchRemote();
  // The flag of the key from the last successful fetch; false for a key without one.
  static bool IsTargetB(const std::string& key);
  static const std::map<std::string, bool>& AbTestCheckMap();
  static sdk::DependencyStatus dependencyStatus();
};
