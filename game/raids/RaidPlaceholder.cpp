/*
 * Runs a temporary raid scene that waits a few seconds and then goes back. RegisterScenes hands
 * the engine a builder, Build creates the camera and the component, and Start launches the timed
 * return.
 */
#include "game/raids/RaidPlaceholder.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/SceneStackManager.h"

#include <exception>

void RaidPlaceholder::RegisterScenes(eng::Engine& engine) {
  for (const char* name : {ATTACK_SCENE})
    if (!engine.HasScene(name))
      engine.RegisterScene(name, [scene = std::string(name)](eng::Scene& s) { Build(s, scene); });
}

void RaidPlaceholder::Build(eng::Scene&, const std::string& sceneName) {
  eng::GameObject& camera = eng::GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<eng::Camera>();
  auto& placeholder = eng::GameObject::Create(NAME).AddComponent<RaidPlaceholder>();
  // Has to be set before Start runs, which logs it.
  placeholder.sceneName = sceneName;
}

void RaidPlaceholder::Start() {
  eng::Log::Info("[RaidPlaceholder] {0}", sceneName);
  // A raid during the onboarding tells it that its scene has started, as the raid HUDs do.
  if (!Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete) && OnboardingSequence::IsActive())
    OnboardingSequence::NotifySceneReturned();
  // Nothing waits for the task, so a failed return is caught and logged inside it.
  ReturnAsync().Forget();
}

// One attempt only: if PopScene throws, the failure is logged and the placeholder scene stays.
eng::Task<void> RaidPlaceholder::ReturnAsync() {
  co_await eng::Delay(RETURN_SECONDS);
  try {
    SceneStackManager::Instance()->PopScene();
  } catch (...) {
    eng::LogFailure(fmt::format("[RaidPlaceholder] Cannot return from {0}: ", sceneName));
  }
}
