#pragma once
// The action queue: the one serialiser of long player-visible flows. Actions run one at a time,
// first in first out, each to its end before the next starts, optionally with every touch blocked
// by a transparent overlay while it runs. A scene load cancels the waiting entries and detaches
// the running one, so the new scene never waits for a flow of the old one.
//
// Reached through the static facade Q (Q::Run, Q::Fire, Q::RunNoBlock); main thread only.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace eng {
class Canvas;
class GameObject;
class GraphicRaycaster;
class Scene;
enum class LoadSceneMode;
}  // namespace eng

class ActionQueueManager : public Singleton<ActionQueueManager> {
 public:
  using AsyncAction = std::function<eng::Task<void>()>;
  using PlainAction = std::function<void()>;

  static constexpr int BLOCKING_SORTING_ORDER = 999;

  // One entry: owned by the queue while it waits, then by the run that executes it.
  class QueuedAction {
   public:
    AsyncAction Action;
    bool BlockTouch = true;
    std::string ActionName;
    eng::CompletionSource<void> CompletionSource;
  };

  ActionQueueManager() = default;
  ~ActionQueueManager() override;

  // Queues an action and completes with its outcome: its end, its exception, or cancellation
  // when the entry is dropped before it runs. On an idle queue the action starts inside the call.
  eng::Task<void> EnqueueAsync(AsyncAction action, bool blockTouch = true, std::string actionName = "UnnamedAction");
  // A plain function: called, then the entry holds the queue until the next frame.
  eng::Task<void> EnqueueAsync(PlainAction action, bool blockTouch = true, std::string actionName = "UnnamedAction");
  // Either kind: a callable whose result is a task is an asynchronous action, any other a plain one.
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, AsyncAction> && !std::is_same_v<std::decay_t<F>, PlainAction> &&
           std::is_invocable_v<F&>) eng::Task<void> EnqueueAsync(F&& action, bool blockTouch = true,
                                                                 std::string actionName = "UnnamedAction") {
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, eng::Task<void>>)
      return EnqueueAsync(AsyncAction(std::forward<F>(action)), blockTouch, std::move(actionName));
    else
      return EnqueueAsync(PlainAction(std::forward<F>(action)), blockTouch, std::move(actionName));
  }

  bool IsQueueEmpty() const;
  int GetQueueCount() const;
  bool IsExecuting() const;
  // The running entry's name, or none.
  std::optional<std::string> GetCurrentActionName() const;
  // Cancels every waiting entry; the running one goes on.
  void ClearQueue();
  void ForceDisableTouchBlocking();

  // Diagnostics.
  int TouchBlockingDepth() const { return touchBlockingDepth; }
  bool IsTouchBlockingShown() const;
  eng::GameObject* BlockingCanvasObject() const;
  bool enableDebugLog = false;

 protected:
  void OnSingletonAwake() override;
  void OnSingletonDestroy() override;

 private:
  static eng::Task<void> RunPlain(PlainAction action);
  eng::Task<void> ProcessQueueAsync();
  void EnableTouchBlocking();
  void DisableTouchBlocking();
  void InitializeBlockingCanvas();
  void OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode mode);
  void ClearQueueOnSceneChange();
  void CancelWaiting();
  void DebugLog(const std::string& message) const;
  void SetOverlayShown(bool shown);

  eng::Ref<eng::Canvas> blockingCanvas;
  eng::Ref<eng::GameObject> blockingPanel;
  eng::Ref<eng::GraphicRaycaster> raycaster;
  bool isCanvasInitialized = false;
  std::deque<std::shared_ptr<QueuedAction>> actionQueue;
  bool isProcessing = false;
  int touchBlockingDepth = 0;
  std::shared_ptr<QueuedAction> currentAction;

  // Bumped when a scene load ends the run: an action of an older run is detached.
  unsigned runNumber_ = 0;
  int sceneLoadedId_ = 0;
};
