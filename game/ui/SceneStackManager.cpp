/*
 * Switches scenes behind a curtain and remembers scene names to return to. Begin records the scene
 * being left, then SwitchAsync runs as a forgotten task around LoadBehindCurtain, which does the
 * loading. Errors from the load end in SwitchAsync, which logs them, takes back the stack entry
 * and reopens the curtain. Callers therefore learn of success only through onTransitionHide.
 */
#include "game/ui/SceneStackManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "game/ui/ITransitionOverlay.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupRoot.h"

#include <exception>
#include <stdexcept>

void SceneStackManager::Begin(const std::string& sceneName, bool saveScene) {
  (void)sceneName;
  // Has to run before SwitchAsync, which reads the top of the stack for a saved scene.
  // beforeSceneName is updated by every switch, the stack only when saveScene is set.
  beforeSceneName = eng::Engine::Get().ActiveScene().Name();
  if (saveScene) sceneStack.push_back(beforeSceneName);
}

void SceneStackManager::PushScene(const std::string& sceneName, bool saveScene, Callback onTransitionShow,
                                  Callback onTransitionHide) {
  Begin(sceneName, saveScene);
  switch_ = SwitchAsync(sceneName, "", saveScene, std::move(onTransitionShow), std::move(onTransitionHide));
  switch_.Forget();
}

void SceneStackManager::PushSceneWithOverlay(const std::string& sceneName, const std::string& overlayName,
                                             bool saveScene, Callback onTransitionShow, Callback onTransitionHide) {
  Begin(sceneName, saveScene);
  switch_ = SwitchAsync(sceneName, overlayName, saveScene, std::move(onTransitionShow), std::move(onTransitionHide));
  switch_.Forget();
}

void SceneStackManager::PopScene(Callback onTransitionHide) {
  if (sceneStack.empty())
    throw std::logic_error("SceneStackManager: the scene stack is empty, there is no scene to return to");
  // Copied before the pop, which destroys the stored string. Passing false below keeps the scene
  // being left off the stack: from C with [A, B], B is loaded and [A] remains.
  const std::string name = sceneStack.back();
  sceneStack.pop_back();
  PushScene(name, false, nullptr, std::move(onTransitionHide));
}

// Looks at the scene left by the latest switch, not at the stack, so after PopScene it reflects
// the scene that was popped from.
E_GameMode SceneStackManager::GetBeforeGameMode() const {
  if (beforeSceneName == "2_UserAttackScene") return E_GameMode::AttackPlayer;
  if (beforeSceneName == "3_UserStealScene") return E_GameMode::StealPlayer;
  return E_GameMode::None;
}

// The strings are taken by value because the coroutine outlives the call that started it.
eng::Task<void> SceneStackManager::SwitchAsync(std::string sceneName, std::string overlayName, bool pushed,
                                               Callback onTransitionShow, Callback onTransitionHide) {
  const std::string pushedName = pushed ? sceneStack.back() : std::string();
  // Depth and name together identify the entry pushed for this switch. If another push has made
  // the stack deeper meanwhile, the recovery leaves it untouched.
  const size_t pushedDepth = sceneStack.size();
  try {
    co_await LoadBehindCurtain(sceneName, overlayName, std::move(onTransitionShow));
    if (onTransitionHide) onTransitionHide();
    co_return;
  } catch (...) {
    eng::LogFailure(fmt::format("[SceneStackManager] The switch to '{}' failed: ", sceneName));
  }
  // Recovery: the entry this switch pushed goes, and the curtain opens again.
  if (pushed && sceneStack.size() == pushedDepth && !sceneStack.empty() && sceneStack.back() == pushedName)
    sceneStack.pop_back();
  // The recovery stands after the catch block because C++ does not allow co_await inside a
  // handler.
  try {
    PopupManager* layer = PopupManager::Instance();
    if (layer->IsShowTransition()) co_await layer->HideTransitionAsync();
  } catch (...) {
    eng::LogFailure("[SceneStackManager] The curtain could not be opened after the failed switch: ");
  }
}

eng::Task<void> SceneStackManager::LoadBehindCurtain(std::string sceneName, std::string overlayName,
                                                     Callback onTransitionShow) {
  PopupManager* layer = PopupManager::Instance();
  co_await layer->ShowTransitionAsync("", 0.f, 0);
  if (onTransitionShow) onTransitionShow();

  eng::Ref<PopupRoot> overlay;
  if (!overlayName.empty()) {
    ITransitionOverlay* opened = co_await layer->AddTransitionOverlay(overlayName);
    auto* popup = dynamic_cast<PopupRoot*>(opened);
    // Covers a null result as well as an overlay that is not a PopupRoot; the exception ends in
    // the recovery of SwitchAsync.
    if (!popup) throw std::runtime_error("the overlay '" + overlayName + "' has no video gate");
    overlay = popup;
  }
  // An overlay that has been destroyed counts as not playing, so it cannot hold up the wait.
  auto playing = [](const eng::Ref<PopupRoot>& o) {
    auto* gate = dynamic_cast<ITransitionOverlay*>(o.TryGet());
    return gate && gate->IsVideoPlaying();
  };

  eng::Engine& engine = eng::Engine::Get();
  std::shared_ptr<eng::AsyncOperation> load = engine.LoadSceneAsync(sceneName, eng::LoadSceneMode::Single);
  // Activation is held back so that the new scene does not take over while the overlay video
  // plays.
  load->SetAllowSceneActivation(false);

  if (!overlayName.empty()) {
    const double start = engine.RealtimeSinceStartup();
    std::function<bool()> videoEnded = [overlay, start, playing] {
      return !playing(overlay) || eng::Engine::Get().RealtimeSinceStartup() - start > OVERLAY_VIDEO_WAIT_SECONDS;
    };
    co_await eng::WaitUntil(std::move(videoEnded));
    if (playing(overlay))
      eng::Log::Warning("[SceneStackManager] The intro video of '{}' did not end within {} s; the switch goes on",
                        overlayName, OVERLAY_VIDEO_WAIT_SECONDS);
  }
  // Activation is still held here, so the wait accepts 0.9 as loaded instead of waiting for
  // completion.
  std::function<bool()> loaded = [load] { return load->Progress() >= 0.9f || load->IsDone(); };
  co_await eng::WaitUntil(std::move(loaded));
  load->SetAllowSceneActivation(true);
  if (auto* o = overlay.TryGet()) o->OnClickClose();
  eng::Task<void> activation = load->Completion();
  co_await layer->HideTransitionAsync();
  // The curtain opens first, then the load's completion is awaited; onTransitionHide runs only
  // after both.
  co_await activation;
}
