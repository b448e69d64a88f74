#pragma once
// The engine: object registry, scenes, the frame loop and its clocks, application state.
#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace eng {

class Component;
class GameObject;
class Scene;
class ThreadPool;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load. Progress stops at 0.9 while activation is held.
class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  // Completes when the scene is activated (fails if its builder throws).
  Task<void> Completion() const { return completion_.GetTask(); }

 private:
  friend class Engine;
  std::string scene_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
  long startFrame_ = 0;
  CompletionSource<void> completion_;
};

// Points of the frame where engine systems (physics, input, tweens, rendering) plug in.
enum class FrameHook { Input, PhysicsStep, Tweens, Render, EndOfFrame };

class Engine {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<RealClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine. Throws std::logic_error when there is none.
  static Engine& Get();
  static Engine* TryGet();

  // ---- Frame loop
  // Runs one frame: input, fixed steps, pending Starts, Update, resumptions, tweens,
  // LateUpdate, rendering, end of frame.
  void Frame();
  // Runs frames until Quit() (or the predicate says stop), pacing to the target frame rate (on a
  // simulated clock: as fast as the machine allows).
  void Run(const std::function<bool()>& keepRunning = {});
  int AddHook(FrameHook hook, std::function<void()> fn);
  void RemoveHook(int id);

  // ---- Clocks
  Clock& GetClock() { return *clock_; }
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  double RealtimeSinceStartup() const;
  double DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double FixedTime() const { return fixedTime_; }
  bool InFixedStep() const { return inFixedStep_; }
  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale);
  long FrameCount() const { return frameCount_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // ---- Screen
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetResolution(int width, int height);

  // ---- Application
  bool IsPaused() const { return paused_; }
  // Tells every component of the pause or resume (OnApplicationPause).
  void SetPaused(bool paused);
  // Asks to quit: every wants-to-quit handler may refuse; otherwise OnApplicationQuit runs and
  // Run() returns. Returns whether the quit goes ahead.
  bool Quit();
  bool QuitRequested() const { return quitRequested_; }
  int AddWantsToQuit(std::function<bool()> handler);
  void RemoveWantsToQuit(int id);

  // ---- Scenes
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
  // The names of the registered scenes, in name order.
  std::vector<std::string> SceneNames() const;
  // Loads at the end of this frame. Throws std::invalid_argument for an unknown scene.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // A new empty scene made at run time (physics-only scenes); not registered, never unloaded by single loads.
  Scene& CreateScene(const std::string& name);
  void UnloadScene(Scene& scene);
  Scene& ActiveScene() const { return *activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  Scene* GetSceneByName(const std::string& name) const;
  Scene& KeptScene() const { return *keptScene_; }
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
  // Called after a scene is loaded and its objects have woken.
  int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> fn);
  void RemoveSceneLoaded(int id);

  // ---- Services: one instance per engine, made on first use, destroyed with the engine
  // in reverse order of creation.
  template <class S>
  S& Service() {
    // The frame asks for services all the time: a slot per type answers before the map does.
    const size_t slot = ServiceSlot<S>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return *static_cast<S*>(serviceSlots_[slot]);
    auto it = services_.find(std::type_index(typeid(S)));
    if (it != services_.end()) return Remember(slot, *static_cast<S*>(it->second.get()));
    auto holder = std::make_shared<S>(*this);
    S& ref = *holder;
    services_[std::type_index(typeid(S))] = holder;
    serviceOrder_.push_back(holder);
    return Remember(slot, ref);
  }
  template <class S>
  S* TryService() {
    const size_t slot = ServiceSlot<S>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return static_cast<S*>(serviceSlots_[slot]);
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : &Remember(slot, *static_cast<S*>(it->second.get()));
  }

  Scheduler& GetScheduler() { return scheduler_; }
  ThreadPool& Workers();

  // Number of live components (for diagnostics and tests).
  size_t ComponentCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(Object*, double);
  friend void DestroyImmediate(Object*);
  friend void DontDestroyOnLoad(GameObject&);

  void Register(Component& c);
  void Unregister(Component& c);
  void QueueStart(Component& c);
  void DestroyObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void Bury(std::unique_ptr<GameObject> go);
  void Bury(std::unique_ptr<Component> c);
  void RunPendingStarts();
  template <class F>
  void ForEachComponent(unsigned char skipMask, F&& f);
  void RunHooks(FrameHook hook);
  void EndOfFrame();
  void ActivateScene(AsyncOperation& op);
  void CallSafely(Component& c, void (Component::*fn)(), const char* what);

  // Declared first: destroyed last, after every object and service.
  Scheduler scheduler_;
  std::unique_ptr<Clock> clock_;
  double startReal_ = 0;
  double lastReal_ = 0;
  double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double fixedTime_ = 0, fixedAccumulator_ = 0;
  double timeScale_ = 1;
  bool inFixedStep_ = false;
  long frameCount_ = 0;
  int targetFrameRate_ = 60;
  int screenWidth_ = 1080, screenHeight_ = 1920;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;

  static size_t NextServiceSlot();
  template <class S>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  template <class S>
  S& Remember(size_t slot, S& service) {
    if (!servicesClosing_) {
      if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
      serviceSlots_[slot] = &service;
    }
    return service;
  }
  // Per service type, the engine's instance (null until asked for); emptied, and no longer
  // filled, once the services are being destroyed.
  std::vector<void*> serviceSlots_;
  bool servicesClosing_ = false;
  std::vector<Component*> registry_;
  // Per registry entry, the frame phases it is passed over in (a hole is passed over in all).
  std::vector<unsigned char> registrySkips_;
  static constexpr unsigned char kSkipAllPhases = 0xFF;
  static constexpr unsigned char kNotRunnable = 0x80;
  // The component may have become runnable (started, enabled, activated): the frame passes look
  // at it again.
  void MarkRunnable(Component& c);
  size_t registryHoles_ = 0;
  std::vector<Component*> pendingStarts_;
  std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<Ref<Object>> destroyQueue_;

  std::map<std::string, SceneBuilder> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keptScene_ = nullptr;
  int nextSceneHandle_ = 1;
  std::vector<std::shared_ptr<AsyncOperation>> loads_;

  int nextId_ = 1;
  std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> sceneLoaded_;
  std::map<FrameHook, std::vector<std::pair<int, std::function<void()>>>> hooks_;
  std::vector<std::pair<int, std::function<bool()>>> wantsToQuit_;

  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
  std::unique_ptr<ThreadPool> workers_;
  Engine* previous_ = nullptr;
};

// Static accessors of the running engine's clocks.
struct Time {
  static double Scaled() { return Engine::Get().Time(); }
  static double Unscaled() { return Engine::Get().UnscaledTime(); }
  static double Realtime() { return Engine::Get().RealtimeSinceStartup(); }
  static double Now(TimeKind kind) { return Scheduler::Current().Now(kind); }
  static double DeltaTime() { return Engine::Get().DeltaTime(); }
  static double UnscaledDeltaTime() { return Engine::Get().UnscaledDeltaTime(); }
  static double FixedDeltaTime() { return Engine::kFixedDeltaTime; }
  static double TimeScale() { return Engine::Get().TimeScale(); }
  static void SetTimeScale(double s) { Engine::Get().SetTimeScale(s); }
  static long FrameCount() { return Engine::Get().FrameCount(); }
};

}  // namespace eng
