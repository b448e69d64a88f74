/*
 * Runs the game frame by frame and owns its scenes, services, worker threads and scheduler. Frame
 * advances the clocks, then does fixed steps, pending Starts, Updates, coroutine resumptions and
 * LateUpdates, and leaves queued destruction and scene activation to EndOfFrame. Components sit in
 * a registry that the passes walk by index, so one that goes leaves a hole instead of shifting the
 * rest. Destroyed objects wait in a graveyard until the frame ends, which keeps raw pointers held
 * by a running loop valid.
 */
#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace eng {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), previous_(g_engine) {
  g_engine = this;
  startReal_ = lastReal_ = clock_->Now();
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", nextSceneHandle_++));
  keptScene_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("Untitled", nextSceneHandle_++));
  activeScene_ = scenes_.back().get();
  // Gives the scheduler a frame number and times to work from before the first Frame call.
  scheduler_.BeginFrame(0, 0, 0, 0);
}

Engine::~Engine() {
  // Objects first (their OnDisable/OnDestroy may still use services; the coroutines bound to
  // them are cancelled), then every coroutine still waiting (on a timer, a lock, a task or a
  // source of a service), so that none outlives what it waits on or touches a service that is
  // gone, then the services, the workers, and the scheduler last.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    // Walking backwards empties the kept scene last, as the constructor adds it first. Each
    // DestroyObjectNow detaches its root, which is what ends the inner loop.
    Scene& scene = **it;
    while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.back());
  }
  graveyardObjects_.clear();
  graveyardComponents_.clear();
  scheduler_.Shutdown();
  servicesClosing_ = true;
  serviceSlots_.clear();
  while (!serviceOrder_.empty()) {
    // Services go one at a time from the back of the order list. The map entry is dropped before
    // the reset so that it does not hold on to the service.
    auto service = std::move(serviceOrder_.back());
    serviceOrder_.pop_back();
    for (auto it = services_.begin(); it != services_.end(); ++it) {
      if (it->second == service) {
        services_.erase(it);
        break;
      }
    }
    service.reset();
  }
  workers_.reset();
  // A second shutdown, for anything that closing services or finishing workers handed to the
  // scheduler after the first.
  scheduler_.Shutdown();
  loads_.clear();
  scenes_.clear();
  // Engines can nest: the previous one becomes current again, but only if no other engine has
  // taken the place since.
  if (g_engine == this) g_engine = previous_;
}

Engine& Engine::Get() {
  if (!g_engine) throw std::logic_error("No engine is running.");
  return *g_engine;
}
Engine* Engine::TryGet() { return g_engine; }

ThreadPool& Engine::Workers() {
  if (!workers_) {
    // hardware_concurrency may return 0 when the count is unknown, which gives 2 threads here; a
    // 16-thread machine gives 4.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    workers_ = std::make_unique<ThreadPool>(n);
  }
  return *workers_;
}

double Engine::RealtimeSinceStartup() const { return clock_->Now() - startReal_; }

void Engine::SetTimeScale(double scale) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(scale >= 0)) throw std::invalid_argument("Time scale must be zero or positive.");
  timeScale_ = scale;
}

void Engine::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("Resolution must be positive.");
  screenWidth_ = width;
  screenHeight_ = height;
}

// ---- Registry ---------------------------------------------------------------

size_t Engine::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Engine::Register(Component& c) {
  // Transforms have no per-frame callbacks: keeping them out halves the per-frame passes.
  if (dynamic_cast<Transform*>(&c)) return;
  // The component remembers its index, so Unregister finds it without a search. registry_ and
  // registrySkips_ are parallel and must change length together.
  c.registryIndex_ = registry_.size();
  registry_.push_back(&c);
  registrySkips_.push_back(c.skippedPhases_);
}

void Engine::Unregister(Component& c) {
  if (c.registryIndex_ < registry_.size() && registry_[c.registryIndex_] == &c) {
    // The slot is emptied, not erased, because a pass may be walking the registry by index right
    // now. EndOfFrame closes the holes later.
    registry_[c.registryIndex_] = nullptr;
    registrySkips_[c.registryIndex_] = kSkipAllPhases;
    ++registryHoles_;
  }
  c.registryIndex_ = static_cast<size_t>(-1);
  auto it = std::find(pendingStarts_.begin(), pendingStarts_.end(), &c);
  if (it != pendingStarts_.end()) *it = nullptr;
}

size_t Engine::ComponentCount() const { return registry_.size() - registryHoles_; }

void Engine::QueueStart(Component& c) {
  // An index of -1 means the component is not in the registry, as with a Transform, which
  // therefore gets no Start.
  if (c.started_ || c.pendingStart_ || c.registryIndex_ == static_cast<size_t>(-1)) return;
  c.pendingStart_ = true;
  pendingStarts_.push_back(&c);
}

void Engine::CallSafely(Component& c, void (Component::*fn)(), const char* what) {
  // Only exceptions derived from std::exception are logged and swallowed here; anything else
  // thrown leaves through the caller.
  try {
    (c.*fn)();
  } catch (const std::exception& e) {
    Log::Error("[{}] {}: {}", c.TypeName(), what, e.what());
  }
}

template <class F>
void Engine::ForEachComponent(unsigned char skipMask, F&& f) {
  // Components added during the pass wait for the next one. The flags beside the registry let
  // the pass skip without touching them: the phases a component leaves to the empty base version,
  // and "not runnable" (not started, disabled, inactive or going), which is set here when seen
  // and cleared by whatever may make the component runnable again (MarkRunnable).
  const size_t n = registry_.size();
  const unsigned char skip = skipMask | kNotRunnable;
  for (size_t i = 0; i < n; ++i) {
    if (registrySkips_[i] & skip) continue;
    Component* c = registry_[i];
    if (!c || !c->started_ || !c->enabled_ || c->destroying_ || !c->gameObject_->activeInHierarchy_) {
      registrySkips_[i] |= kNotRunnable;
      continue;
    }
    f(*c);
    // The callback may have destroyed the component, so the slot is compared before c is read. An
    // empty base version has just set its bit in skippedPhases_; copying it here makes later
    // passes skip that phase for this component.
    if (registry_[i] == c && (c->skippedPhases_ & skipMask)) registrySkips_[i] |= skipMask;
  }
}

void Engine::MarkRunnable(Component& c) {
  if (c.registryIndex_ < registry_.size() && registry_[c.registryIndex_] == &c)
    registrySkips_[c.registryIndex_] &= static_cast<unsigned char>(~kNotRunnable);
}

void Engine::RunPendingStarts() {
  // A Start may create or enable further components; the outer loop starts those in the same
  // frame, before Update.
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (Component* c : batch) {
      if (!c) continue;
      c->pendingStart_ = false;
      // Unregister can only clear entries still in pendingStarts_, not those in this batch. A
      // component destroyed by an earlier Start is still held in the graveyard, and destroying_
      // filters it out here.
      if (c->started_ || c->destroying_) continue;
      if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;  // queued again on OnEnable
      // Set before the call, so a Start that throws is not run again and the component still gets
      // its updates.
      c->started_ = true;
      MarkRunnable(*c);
      CallSafely(*c, &Component::Start, "Start");
    }
  }
}

// ---- Frame loop -------------------------------------------------------------

int Engine::AddHook(FrameHook hook, std::function<void()> fn) {
  // Hooks, quit handlers and scene listeners draw ids from one counter, so RemoveHook can search
  // every hook list by id alone.
  const int id = nextId_++;
  hooks_[hook].emplace_back(id, std::move(fn));
  return id;
}

void Engine::RemoveHook(int id) {
  for (auto& [kind, list] : hooks_) std::erase_if(list, [id](const auto& p) { return p.first == id; });
}

void Engine::RunHooks(FrameHook hook) {
  auto it = hooks_.find(hook);
  if (it == hooks_.end()) return;
  auto list = it->second;  // a hook may add or remove hooks
  // Since the copy is walked, a hook removed by an earlier one still runs this time, and an added
  // one waits for the next run.
  for (auto& [id, fn] : list) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error("[Engine] {}", e.what());
    }
  }
}

void Engine::Frame() {
  if (inFrame_) throw std::logic_error("Engine::Frame called from inside a frame.");
  inFrame_ = true;
  // The simulated clock must step before Now is read, so that now already includes this frame.
  const double step = clock_->IsSimulated() ? clock_->StepFrame() : 0;
  const double now = clock_->Now();
  unscaledDeltaTime_ = clock_->IsSimulated() ? step : std::max(0.0, now - lastReal_);
  lastReal_ = now;
  ++frameCount_;
  unscaledTime_ += unscaledDeltaTime_;
  // The cap applies before the scale: after a long hitch game time falls behind unscaled time, and
  // a scale of 2 can still give twice the maximum.
  deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime) * timeScale_;
  time_ += deltaTime_;
  scheduler_.BeginFrame(frameCount_, time_, unscaledTime_, now - startReal_);

  RunHooks(FrameHook::Input);

  // Fixed steps of game time.
  fixedAccumulator_ += deltaTime_;
  // The small tolerance lets a sum that rounding left just under a full step still count. What
  // remains carries over: if the step were 0.02 s and 0.05 s had gathered, two steps would run and
  // 0.01 s would stay.
  while (fixedAccumulator_ >= kFixedDeltaTime - 1e-9) {
    fixedAccumulator_ -= kFixedDeltaTime;
    fixedTime_ += kFixedDeltaTime;
    inFixedStep_ = true;
    ForEachComponent(Component::kSkipFixedUpdate,
                     [this](Component& c) { CallSafely(c, &Component::FixedUpdate, "FixedUpdate"); });
    RunHooks(FrameHook::PhysicsStep);
    inFixedStep_ = false;
    scheduler_.RunAfterPhysicsStep();
  }

  RunPendingStarts();
  ForEachComponent(Component::kSkipUpdate, [this](Component& c) { CallSafely(c, &Component::Update, "Update"); });
  // In simulated time the work sent to the workers so far is done before its results are taken,
  // so that it resumes in a frame that does not depend on the machine's speed.
  if (clock_->IsSimulated() && workers_) workers_->WaitIdle();
  scheduler_.RunResumptionPass();
  RunHooks(FrameHook::Tweens);
  ForEachComponent(Component::kSkipLateUpdate,
                   [this](Component& c) { CallSafely(c, &Component::LateUpdate, "LateUpdate"); });
  RunHooks(FrameHook::Render);
  // Runs before the EndOfFrame hooks, so they see queued destructions and due scene loads already
  // carried out.
  EndOfFrame();
  RunHooks(FrameHook::EndOfFrame);
  inFrame_ = false;
}

void Engine::Run(const std::function<bool()>& keepRunning) {
  double next = clock_->Now();
  while (!quitRequested_ && (!keepRunning || keepRunning())) {
    // No frame runs while paused, but the quit flag and keepRunning are still checked about every
    // 0.05 s.
    if (paused_) {
      clock_->SleepUntil(clock_->Now() + 0.05);
      continue;
    }
    Frame();
    if (targetFrameRate_ > 0 && !clock_->IsSimulated()) {
      // The deadline advances from the last deadline, not from now, so one slow frame is made up
      // by shorter waits. At 50 frames a second with deadlines 1.02 and 1.04, a frame ending at
      // 1.03 does not wait, and the next waits only until 1.04.
      next += 1.0 / targetFrameRate_;
      const double now = clock_->Now();
      if (next < now - 0.25) next = now;  // fell far behind: do not try to catch up
      clock_->SleepUntil(next);
    }
  }
}

// ---- Application ------------------------------------------------------------

void Engine::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // The count is fixed up front, so components added by a callback are not notified of this
  // change.
  const size_t n = registry_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry_[i];
    if (!c || !c->awoken_ || c->destroying_) continue;
    try {
      c->OnApplicationPause(paused);
    } catch (const std::exception& e) {
      Log::Error("[{}] OnApplicationPause: {}", c->TypeName(), e.what());
    }
  }
}

int Engine::AddWantsToQuit(std::function<bool()> handler) {
  const int id = nextId_++;
  wantsToQuit_.emplace_back(id, std::move(handler));
  return id;
}

void Engine::RemoveWantsToQuit(int id) {
  std::erase_if(wantsToQuit_, [id](const auto& p) { return p.first == id; });
}

bool Engine::Quit() {
  if (quitRequested_) return true;
  // Handlers are asked in the order they were added, and the first refusal ends the attempt
  // without asking the rest. The copy lets a handler add or remove handlers.
  auto handlers = wantsToQuit_;
  for (auto& [id, fn] : handlers)
    if (!fn()) return false;
  // Set before the callbacks, so a Quit called from OnApplicationQuit returns at once instead of
  // starting over.
  quitRequested_ = true;
  const size_t n = registry_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry_[i];
    if (!c || !c->awoken_ || c->destroying_) continue;
    CallSafely(*c, &Component::OnApplicationQuit, "OnApplicationQuit");
  }
  return true;
}

// ---- Destruction ------------------------------------------------------------

void Destroy(Object* object, double delaySeconds) {
  if (!object || !object->IsAlive()) return;
  Engine& e = Engine::Get();
  if (delaySeconds > 0) {
    // The delay runs in scaled time, so a time scale of 0 holds it back. The timer keeps a Ref, so
    // an object destroyed earlier is simply passed over.
    e.scheduler_.AddTimer(TimeKind::Scaled, delaySeconds, [ref = Ref<Object>(object)] {
      if (Object* o = ref.TryGet()) Destroy(o);
    });
    return;
  }
  // The object stays alive until EndOfFrame. Queuing it twice is harmless, because
  // DestroyImmediate ignores an object that is no longer alive.
  e.destroyQueue_.emplace_back(object);
}

void DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  Engine& e = Engine::Get();
  if (auto* go = dynamic_cast<GameObject*>(object))
    e.DestroyObjectNow(*go);
  else if (auto* c = dynamic_cast<Component*>(object))
    e.DestroyComponentNow(*c);
}

void Engine::Bury(std::unique_ptr<GameObject> go) { graveyardObjects_.push_back(std::move(go)); }
void Engine::Bury(std::unique_ptr<Component> c) { graveyardComponents_.push_back(std::move(c)); }

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  // The Transform at the front of the list belongs to the object itself and can only go along with
  // it.
  if (dynamic_cast<Transform*>(&c) && c.gameObject_->components_.front().get() == &c)
    throw std::logic_error("A Transform cannot be destroyed on its own; destroy its GameObject.");
  // Set before any callback, so an OnDisable or OnDestroy that destroys this same component again
  // returns at the top.
  c.destroying_ = true;
  c.gameObject_->ComponentsChanged();
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    CallSafely(c, &Component::OnDisable, "OnDisable");
  }
  if (c.awoken_) CallSafely(c, &Component::OnDestroy, "OnDestroy");
  // Cancelled after OnDestroy but before MarkDestroyed, so cancellation callbacks run while the
  // component still counts as alive.
  if (c.destroySource_) c.destroySource_->Cancel();
  Unregister(c);
  c.MarkDestroyed();
  auto& comps = c.gameObject_->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == &c) {
      Bury(std::move(*it));
      comps.erase(it);
      break;
    }
  }
}

void Engine::DestroyObjectNow(GameObject& root) {
  if (root.destroying_) return;
  // Collect the subtree, parents before children.
  std::vector<GameObject*> tree;
  root.VisitDepthFirst([&](GameObject& go) {
    if (!go.destroying_) tree.push_back(&go);
    return false;
  });
  // The whole tree is flagged before any callback runs, so a callback that destroys one of these
  // objects gets an immediate return instead of a nested teardown.
  for (GameObject* go : tree) go->destroying_ = true;
  for (GameObject* go : tree)
    for (auto& c : go->components_)
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        CallSafely(*c, &Component::OnDisable, "OnDisable");
      }
  // A separate pass, so each OnDisable in the tree has run before the first OnDestroy. Marking as
  // destroyed waits for a third pass, so an OnDestroy can still reach the other objects of the
  // tree.
  for (GameObject* go : tree)
    for (auto& c : go->components_) {
      c->destroying_ = true;
      go->ComponentsChanged();
      if (c->awoken_) CallSafely(*c, &Component::OnDestroy, "OnDestroy");
    }
  for (GameObject* go : tree)
    for (auto& c : go->components_) {
      if (c->destroySource_) c->destroySource_->Cancel();
      Unregister(*c);
      c->MarkDestroyed();
    }
  for (GameObject* go : tree) go->MarkDestroyed();
  Bury(root.DetachSelf());
}

void MoveGameObjectToScene(GameObject& root, Scene& scene) {
  if (root.parent_)
    throw std::invalid_argument("Only a root object can move to another scene: \"" + root.Name() + "\" has a parent.");
  if (root.scene_ == &scene) return;
  // Ownership leaves the old scene first; the whole subtree then gets its new scene pointer before
  // the root is stored there.
  auto owned = root.DetachSelf();
  owned->VisitDepthFirst([&](GameObject& go) {
    go.scene_ = &scene;
    return false;
  });
  scene.roots_.push_back(std::move(owned));
}

void DontDestroyOnLoad(GameObject& object) {
  // Only roots can move between scenes, so calling this on a child keeps its whole tree.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  MoveGameObjectToScene(*root, Engine::Get().KeptScene());
}

void Engine::EndOfFrame() {
  // Destructions requested this frame, including those requested by OnDestroy callbacks.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue)
      if (Object* o = ref.TryGet()) DestroyImmediate(o);
  }
  // Scene loads whose activation is due.
  for (size_t i = 0; i < loads_.size(); ++i) {
    // This shared copy keeps the operation alive after it is erased from loads_ below.
    auto op = loads_[i];
    // A load requested in frame 10 reaches 0.9 at the end of frame 11 at the earliest. LoadScene
    // sets 0.9 itself and so activates at the end of frame 10.
    if (op->progress_ < 0.9f && frameCount_ > op->startFrame_) op->progress_ = 0.9f;
    if (op->progress_ >= 0.9f && op->allowActivation_) {
      loads_.erase(loads_.begin() + static_cast<long>(i));
      // At index 0 the unsigned value wraps around and the loop's increment brings it back to 0.
      // The entry is removed before activation, so a builder may request further loads; one made
      // with LoadScene is activated in this same loop.
      --i;
      ActivateScene(*op);
    }
  }
  // Cleared after the activations, because unloading the old scenes buries objects too.
  graveyardObjects_.clear();
  graveyardComponents_.clear();
  // Compacts only when more than 64 slots and over half of the registry are holes: 101 holes in
  // 200 slots qualify, 100 do not. No pass is walking the indices at this point, and the order of
  // components is kept.
  if (registryHoles_ > 64 && registryHoles_ * 2 > registry_.size()) {
    size_t w = 0;
    for (size_t r = 0; r < registry_.size(); ++r) {
      if (!registry_[r]) continue;
      registry_[r]->registryIndex_ = w;
      registrySkips_[w] = registrySkips_[r];
      registry_[w++] = registry_[r];
    }
    registry_.resize(w);
    registrySkips_.resize(w);
    registryHoles_ = 0;
  }
}

// ---- Scenes -----------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  names.reserve(builders_.size());
  for (const auto& entry : builders_) names.push_back(entry.first);
  return names;
}

void Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = LoadSceneAsync(name, mode);
  op->progress_ = 0.9f;  // activates at the end of this frame
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  // An unknown name fails here, at the request, rather than at the end of a later frame.
  if (!builders_.count(name)) throw std::invalid_argument("Scene \"" + name + "\" is not registered.");
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->mode_ = mode;
  op->startFrame_ = frameCount_;
  loads_.push_back(op);
  return op;
}

Scene& Engine::CreateScene(const std::string& name) {
  if (GetSceneByName(name)) throw std::invalid_argument("A scene named \"" + name + "\" is already loaded.");
  scenes_.push_back(std::make_unique<Scene>(name, nextSceneHandle_++));
  return *scenes_.back();
}

void Engine::UnloadScene(Scene& scene) {
  if (&scene == keptScene_) throw std::invalid_argument("The kept scene cannot be unloaded.");
  while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.back());
  scene.loaded_ = false;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == &scene) {
      // Moved out before the erase, so the scene lives until this block ends and its address can
      // still be compared with activeScene_.
      std::unique_ptr<Scene> gone = std::move(*it);
      scenes_.erase(it);
      if (activeScene_ == gone.get()) {
        activeScene_ = nullptr;
        // Without a break, the last remaining scene other than the kept one becomes active.
        for (auto& s : scenes_)
          if (s.get() != keptScene_) activeScene_ = s.get();
        if (!activeScene_) {
          // There must be an active scene at all times, so an empty placeholder steps in.
          // ActivateScene removes it again after a Single load.
          scenes_.push_back(std::make_unique<Scene>("Untitled", nextSceneHandle_++));
          activeScene_ = scenes_.back().get();
        }
      }
      break;
    }
  }
}

Scene* Engine::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

int Engine::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> fn) {
  const int id = nextId_++;
  sceneLoaded_.emplace_back(id, std::move(fn));
  return id;
}

void Engine::RemoveSceneLoaded(int id) {
  std::erase_if(sceneLoaded_, [id](const auto& p) { return p.first == id; });
}

void Engine::ActivateScene(AsyncOperation& op) {
  if (op.mode_ == LoadSceneMode::Single) {
    // Collected first, because UnloadScene erases from scenes_ and may add a placeholder to it.
    std::vector<Scene*> old;
    for (auto& s : scenes_)
      if (s.get() != keptScene_) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(*s);
  }
  scenes_.push_back(std::make_unique<Scene>(op.scene_, nextSceneHandle_++));
  Scene& scene = *scenes_.back();
  // Remove the placeholder made by UnloadScene when every scene went away.
  if (op.mode_ == LoadSceneMode::Single) {
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) {
      return s.get() != keptScene_ && s.get() != &scene && s->Name() == "Untitled" && s->roots_.empty();
    });
    activeScene_ = &scene;
  }
  Scene* previousActive = activeScene_;
  // The new scene is active while its builder runs, even for an Additive load, which gives the
  // role back afterwards. After a Single load it stays active.
  activeScene_ = &scene;
  try {
    builders_.at(op.scene_)(scene);
  } catch (...) {
    Log::Error("[SceneManager] Building scene \"{}\" failed.", op.scene_);
    if (op.mode_ == LoadSceneMode::Additive) activeScene_ = previousActive;
    // A failed build still finishes the operation, passing the exception on through completion_.
    // The scene stays in scenes_ with whatever was built, and the sceneLoaded listeners are not
    // called.
    op.progress_ = 1;
    op.done_ = true;
    op.completion_.TrySetException(std::current_exception());
    return;
  }
  if (op.mode_ == LoadSceneMode::Additive) activeScene_ = previousActive;
  op.progress_ = 1;
  op.done_ = true;
  auto listeners = sceneLoaded_;
  for (auto& [id, fn] : listeners) {
    try {
      fn(scene, op.mode_);
    } catch (const std::exception& e) {
      Log::Error("[SceneManager] sceneLoaded: {}", e.what());
    }
  }
  // Completed last, so whoever waits on the operation resumes after the sceneLoaded listeners have
  // run.
  op.completion_.TrySetResult();
}

}  // namespace eng
