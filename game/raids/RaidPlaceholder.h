#pragma once
// Stands in for the raid scenes ("2_UserAttackScene", "3_UserStealScene") until they are built: a
// camera and the object "RaidPlaceholder", which logs "[RaidPlaceholder] {scene}" when it starts
// and returns to the scene it came from (SceneStackManager::PopScene) after RETURN_SECONDS.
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

  // Registers both placeholder scenes that are not registered yet.
  static void RegisterScenes(eng::Engine& engine);
  static void Build(eng::Scene& scene, const std::string& sceneName);

 protected:
  void Start() override;

 private:
  eng::Task<void> ReturnAsync();
};
