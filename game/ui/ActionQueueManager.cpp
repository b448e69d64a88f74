/*
 * Runs queued actions strictly one after another, each optionally behind an invisible full-screen
 * panel that swallows touches. EnqueueAsync appends an entry and starts ProcessQueueAsync; if a
 * run is already active the new call returns and the active loop picks the entry up. The run
 * settles each entry's completion source, while entries still waiting can be cancelled in bulk. A
 * scene load raises runNumber_, which detaches a run suspended inside an old action; isProcessing,
 * currentAction and touchBlockingDepth then belong to the next run.
 */
#include "game/ui/ActionQueueManager.h"

#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"

#include <exception>
#include <utility>

ActionQueueManager::~ActionQueueManager() = default;

void ActionQueueManager::OnSingletonAwake() {
  InitializeBlockingCanvas();
  sceneLoadedId_ = eng::Engine::Get().AddSceneLoaded(
      [this](eng::Scene& scene, eng::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
  // First activation: the service wakes inside the request that creates it, before that request
  // queues anything, so entries found here come from an earlier instance.
  DebugLog("[ActionQueueManager] Action queue service initialised");
  if (!actionQueue.empty()) {
    eng::Log::Warning("[ActionQueueManager] {} entries were waiting when the queue service started; cancelling them",
                      actionQueue.size());
    ClearQueue();
  }
}

void ActionQueueManager::OnSingletonDestroy() {
  // An id of 0 means no subscription. The engine may already be gone at shutdown, hence TryGet.
  if (sceneLoadedId_ != 0)
    if (eng::Engine* engine = eng::Engine::TryGet()) engine->RemoveSceneLoaded(sceneLoadedId_);
  sceneLoadedId_ = 0;
  // Nobody will run what still waits.
  CancelWaiting();
}

// The extra frame keeps the entry running, with its touch blocking, until the next frame, so two
// plain actions in a row do not run in the same one. The action is a by-value parameter and so
// lives in the coroutine across the wait.
eng::Task<void> ActionQueueManager::RunPlain(PlainAction action) {
  if (action) action();
  co_await eng::NextFrame();
}

eng::Task<void> ActionQueueManager::EnqueueAsync(PlainAction action, bool blockTouch, std::string actionName) {
  // The wrapper itself is never empty, so an empty plain action just waits its frame, whereas an
  // empty asynchronous one fails in the run.
  AsyncAction wrapped = [action = std::move(action)]() { return RunPlain(action); };
  return EnqueueAsync(std::move(wrapped), blockTouch, std::move(actionName));
}

// An action may queue further entries, but must not await their outcome: they cannot start before
// it has ended, so both would wait for each other.
eng::Task<void> ActionQueueManager::EnqueueAsync(AsyncAction action, bool blockTouch, std::string actionName) {
  DebugLog(fmt::format("[ActionQueue] EnqueueAsync called: {}, isProcessing: {}", actionName, isProcessing));
  auto entry = std::make_shared<QueuedAction>();
  entry->Action = std::move(action);
  entry->BlockTouch = blockTouch;
  entry->ActionName = std::move(actionName);
  // Taken before processing starts, because the run may execute and settle the entry before this
  // call returns.
  eng::Task<void> outcome = entry->CompletionSource.GetTask();
  actionQueue.push_back(entry);
  DebugLog(fmt::format("[ActionQueue] Enqueued: {} (Queue size: {}, isProcessing: {})", entry->ActionName,
                       actionQueue.size(), isProcessing));
  ProcessQueueAsync().Forget();
  entry.reset();  // the queue or the run owns it now
  return outcome;
}

eng::Task<void> ActionQueueManager::ProcessQueueAsync() {
  if (isProcessing) {
    DebugLog(
        fmt::format("[ActionQueue] ProcessQueueAsync already running, skipping (Queue size: {})", actionQueue.size()));
    co_return;
  }
  isProcessing = true;
  // The run's own number. If it started with 3 and a scene load makes runNumber_ 4, the
  // comparisons after the await tell it that it is detached.
  const unsigned run = runNumber_;
  DebugLog(fmt::format("[ActionQueue] ProcessQueueAsync started (Queue size: {})", actionQueue.size()));
  while (run == runNumber_ && !actionQueue.empty()) {
    // This local owner keeps the entry alive through the await, even when a scene change resets
    // currentAction. The callable stays inside the entry, so the captures of a lambda coroutine
    // survive its suspensions too.
    std::shared_ptr<QueuedAction> entry = actionQueue.front();
    actionQueue.pop_front();
    currentAction = entry;
    DebugLog(fmt::format("[ActionQueue] Executing: {} (Remaining: {})", entry->ActionName, actionQueue.size()));
    // Remembered so that the release below matches what this entry raised.
    const bool raised = entry->BlockTouch;
    if (raised) EnableTouchBlocking();
    std::exception_ptr failure;
    try {
      // Thrown inside the try, so an empty action fails its own outcome and the loop goes on with
      // the next entry.
      if (!entry->Action) throw std::invalid_argument("the queued action '" + entry->ActionName + "' is empty");
      eng::Task<void> running = entry->Action();
      co_await running;
    } catch (...) {
      failure = std::current_exception();
    }
    // A scene load detached this run meanwhile: settle the own entry and touch nothing else.
    const bool detached = run != runNumber_;
    if (failure) {
      // An action cancelled with its owner (a scene change) did not fail.
      if (eng::IsCancellation(failure))
        eng::Log::Info("[ActionQueue] {} was cancelled: {}", entry->ActionName, eng::DescribeException(failure));
      else
        eng::Log::Error("[ActionQueue] Error executing {}: {}", entry->ActionName, eng::DescribeException(failure));
      // Blocking is lifted before the outcome is settled, so a caller resumed by it finds touches
      // enabled. A detached run leaves the depth alone: the scene change has reset it, and
      // lowering it would take a level from the newer run.
      if (raised && !detached) DisableTouchBlocking();
      entry->CompletionSource.TrySetException(failure);
    } else {
      if (raised && !detached) DisableTouchBlocking();
      DebugLog("[ActionQueue] Completed: " + entry->ActionName);
      entry->CompletionSource.TrySetResult();
    }
    // isProcessing and currentAction may already describe a newer run, so a detached one leaves
    // without clearing them.
    if (detached) co_return;
    currentAction.reset();
  }
  // A number raised while the last outcome was being settled ends the loop through its condition;
  // the flag is then no longer this run's to clear.
  if (run != runNumber_) co_return;
  isProcessing = false;
  DebugLog("[ActionQueue] Queue processing completed");
}

// An action still running counts as not empty, although it has already left the deque.
bool ActionQueueManager::IsQueueEmpty() const { return actionQueue.empty() && !isProcessing; }

// Counts waiting entries without the running one.
int ActionQueueManager::GetQueueCount() const { return static_cast<int>(actionQueue.size()); }

bool ActionQueueManager::IsExecuting() const { return isProcessing && currentAction != nullptr; }

std::optional<std::string> ActionQueueManager::GetCurrentActionName() const {
  if (!currentAction) return std::nullopt;
  return currentAction->ActionName;
}

void ActionQueueManager::CancelWaiting() {
  // Take them all first: a cancelled caller may queue again while we go.
  std::deque<std::shared_ptr<QueuedAction>> waiting;
  waiting.swap(actionQueue);
  // The running entry was popped before it started, so it is not among these and keeps its
  // outcome.
  for (auto& entry : waiting) entry->CompletionSource.TrySetCanceled();
}

// Leaves the running action and its touch blocking as they are; ClearQueueOnSceneChange detaches
// the run as well.
void ActionQueueManager::ClearQueue() {
  DebugLog(fmt::format("[ActionQueueManager] Clearing queue ({} items)", actionQueue.size()));
  CancelWaiting();
}

// Blocking is counted: the panel appears on the step from 0 to 1 and disappears on the step back
// to 0. After two calls the depth is 2, and the first release leaves it shown at 1.
void ActionQueueManager::EnableTouchBlocking() {
  ++touchBlockingDepth;
  // A second chance when creating the canvas failed earlier.
  if (!isCanvasInitialized) InitializeBlockingCanvas();
  if (touchBlockingDepth == 1 && isCanvasInitialized) {
    SetOverlayShown(true);
    if (auto* canvas = blockingCanvas.TryGet()) canvas->SetSortingOrder(BLOCKING_SORTING_ORDER);
    DebugLog(fmt::format("[ActionQueue] Touch blocking ENABLED (depth: {})", touchBlockingDepth));
  } else {
    DebugLog(fmt::format("[ActionQueue] Touch blocking depth increased: {}", touchBlockingDepth));
  }
}

void ActionQueueManager::DisableTouchBlocking() {
  // Happens when the count was cleared during an action, for instance by
  // ForceDisableTouchBlocking: the action's own release then finds 0 and must not go below it.
  if (touchBlockingDepth <= 0) {
    eng::Log::Warning("[ActionQueue] Touch blocking depth went negative! Resetting to 0.");
    touchBlockingDepth = 0;
    SetOverlayShown(false);
    return;
  }
  --touchBlockingDepth;
  if (touchBlockingDepth > 0) {
    DebugLog(fmt::format("[ActionQueue] Touch blocking depth decreased: {}", touchBlockingDepth));
    return;
  }
  SetOverlayShown(false);
  DebugLog("[ActionQueue] Touch blocking DISABLED");
}

// Lifts the blocking of all levels at once without stopping the running action.
void ActionQueueManager::ForceDisableTouchBlocking() {
  touchBlockingDepth = 0;
  SetOverlayShown(false);
  eng::Log::Warning("[ActionQueueManager] Touch blocking FORCE DISABLED");
}

// Does nothing when the canvas was never created or has been destroyed.
void ActionQueueManager::SetOverlayShown(bool shown) {
  if (auto* canvas = blockingCanvas.TryGet()) canvas->GetGameObject().SetActive(shown);
}

bool ActionQueueManager::IsTouchBlockingShown() const {
  auto* canvas = blockingCanvas.TryGet();
  return canvas && canvas->GetGameObject().ActiveSelf();
}

eng::GameObject* ActionQueueManager::BlockingCanvasObject() const {
  auto* canvas = blockingCanvas.TryGet();
  return canvas ? &canvas->GetGameObject() : nullptr;
}

// Builds the canvas once, as a child of this object. The members are assigned at the very end, so
// a failure on the way leaves isCanvasInitialized false and the next EnableTouchBlocking tries
// again.
void ActionQueueManager::InitializeBlockingCanvas() {
  if (isCanvasInitialized) return;
  try {
    eng::RectTransform& root = eng::RectTransform::Create("ActionQueueBlockingCanvas", &GetTransform());
    eng::GameObject& go = root.GetGameObject();
    auto& canvas = go.AddComponent<eng::Canvas>();
    canvas.SetRenderMode(eng::CanvasRenderMode::ScreenSpaceOverlay);
    eng::SortingLayer::Define("UI");
    canvas.SetSortingLayerName("UI");
    canvas.SetSortingOrder(BLOCKING_SORTING_ORDER);
    auto& scaler = go.AddComponent<eng::CanvasScaler>();
    scaler.SetUiScaleMode(eng::CanvasScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080.f, 1920.f});
    auto& caster = go.AddComponent<eng::GraphicRaycaster>();
    caster.SetBlockingObjects(eng::GraphicRaycaster::BlockingObjects::All);

    eng::RectTransform& panel = eng::RectTransform::Create("BlockingPanel", &root);
    // Anchors at opposite corners with a zero size delta stretch the panel over the whole canvas
    // at any resolution.
    panel.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    panel.SetSizeDelta({0.f, 0.f});
    panel.SetAnchoredPosition({0.f, 0.f});
    auto& image = panel.GetGameObject().AddComponent<eng::Image>();
    // Alpha 0 makes the panel invisible; being a raycast target, it still receives the touches
    // meant for what lies below.
    image.SetColor(eng::Color(0.f, 0.f, 0.f, 0.f));
    image.SetRaycastTarget(true);

    // Stays inactive until the first blocking entry, otherwise it would swallow touches from the
    // start.
    go.SetActive(false);
    blockingCanvas = &canvas;
    blockingPanel = &panel.GetGameObject();
    raycaster = &caster;
    isCanvasInitialized = true;
    DebugLog("[ActionQueue] Touch blocking canvas initialized");
  } catch (...) {
    eng::LogFailure("[ActionQueue] Failed to initialize blocking canvas: ");
  }
}

// The load mode is ignored, so an additive load clears the queue too.
void ActionQueueManager::OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode) {
  DebugLog("[ActionQueueManager] Scene loaded: " + scene.Name() + ", clearing queue");
  ClearQueueOnSceneChange();
}

void ActionQueueManager::ClearQueueOnSceneChange() {
  CancelWaiting();
  ++runNumber_;  // a running action is detached and settles only its own entry
  isProcessing = false;
  currentAction.reset();
  // The detached run will not release its level, so the depth is cleared here; otherwise the panel
  // would stay up in the new scene.
  touchBlockingDepth = 0;
  SetOverlayShown(false);
  DebugLog("[ActionQueueManager] Queue cleared on scene change");
}

// The switch is tested after the caller has built the text, so formatting costs its time even with
// logging off.
void ActionQueueManager::DebugLog(const std::string& message) const {
  if (enableDebugLog) eng::Log::Info(message);
}
