#pragma once
// Scene switches behind the popup layer's cloud curtain, with a stack of scenes to return to. A
// push records the current scene (when asked) and loads the new one; a pop loads the scene on top
// of the stack. The caller may pass a callback run while the curtain covers the screen and one run
// after the curtain has opened on the new scene. The overlay variant also shows an intro popup
// over the curtain and waits for its intro video (at most OVERLAY_VIDEO_WAIT_SECONDS of real time).
//
// A switch that fails is logged, the curtain opens again and the entry it pushed is dropped.
#include "engine/core/Task.h"
#include "game/core/E_GameMode.h"
#include "game/core/Singleton.h"

#include <functional>
#include <string>
#include <vector>

class SceneStackManager : public Singleton<SceneStackManager> {
 public:
  using Callback = std::function<void()>;
  static constexpr double OVERLAY_VIDEO_WAIT_SECONDS = 10.0;

  void PushScene(const std::string& sceneName, bool saveScene = true, Callback onTransitionShow = {},
                 Callback onTransitionHide = {});
  void PushSceneWithOverlay(const std::string& sceneName, const std::string& overlayName, bool saveScene = true,
                            Callback onTransitionShow = {}, Callback onTransitionHide = {});
  // std::logic_error (before anything else happens) when the stack is empty.
  void PopScene(Callback onTransitionHide = {});

  bool IsEmpty() const { return sceneStack.empty(); }
  void Clear() { sceneStack.clear(); }
  const std::string& GetBeforeSceneName() const { return beforeSceneName; }
  E_GameMode GetBeforeGameMode() const;
  const std::vector<std::string>& Stack() const { return sceneStack; }
  // The switch in progress (or the last one).
  const eng::Task<void>& CurrentSwitch() const { return switch_; }

 private:
  eng::Task<void> SwitchAsync(std::string sceneName, std::string overlayName, bool pushed, Callback onTransitionShow,
                              Callback onTransitionHide);
  eng::Task<void> LoadBehindCurtain(std::string sceneName, std::string overlayName, Callback onTransitionShow);
  void Begin(const std::string& sceneName, bool saveScene);

  // Last in, first out; the back is the top.
  std::vector<std::string> sceneStack;
  std::string beforeSceneName;
  eng::Task<void> switch_;
};
