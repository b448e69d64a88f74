#pragma once
// The active scene's name, and its index among the loaded scenes (the engine keeps no build list).
#include <string>

namespace Kestrom {

struct SceneLoader {
  static std::string GetCurrentSceneName();
  static int GetCurrentSceneBuildIndex();
};

}  // namespace Kestrom
