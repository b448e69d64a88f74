#pragma once
// Stands in for the attack raid scene ("2_UserAttackScene") until it is built: a camera and the
// object "RaidPlaceholder", which logs "[RaidPlaceholder] {scene}" when it starts and returns
// to the scene it came from (SceneStackManager::PopScene) after RETURN_SECONDS.
#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <string>

namespace eng {
class Engine;
class Scene;
}  // namespace eng

class RaidPlaceholder : public eng::Component {
 public:
  static constexpr const char* NAME = "RaidPlaceholder";
  static constexpr const char* ATTACK_SCENE = "2_UserAttackScene";
  static constexpr const char* STEAL_SCENE = "3_UserStealScene";
  static constexpr double RETURN_SECONDS = 3.0;

  std::string sceneName;

  // Registers the placeholder scene when it is not registered yet.
  static void RegisterScenes(eng::Engine& engine);
  static void Build(eng::Scene& scene, const std::string& sceneName);

 protected:
  void Start() override;

 private:
  eng::Task<void> ReturnAsync();
};
