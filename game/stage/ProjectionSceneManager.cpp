/*
 * Runs dice throws ahead of time in a separate physics scene and lets each die's twin record its
 * path. Awake claims the engine-wide live slot, creates the scene and moves the manager's object
 * into it; AddDice then brings in the twins that Simulate steps. Two maps keyed by object id
 * remember which objects were moved and where they came from, so that UnloadScene can return them.
 * The scene is held as a handle and looked up on each use, so an unloaded scene reads as none.
 */
#include "game/stage/ProjectionSceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/Physics.h"
#include "game/stage/Dice.h"
#include "game/stage/DiceSimulation.h"

#include <algorithm>
#include <memory>

namespace Valtrune {

namespace {

eng::Scene* SceneByHandle(int handle) {
  for (const auto& s : eng::Engine::Get().Scenes())
    if (s->Handle() == handle && s->IsLoaded()) return s.get();
  return nullptr;
}

// Clears the flag on every way out of Simulate, early returns and exceptions included; a flag left
// set would block all later simulations.
struct SimulatingFlag {
  bool& flag;
  explicit SimulatingFlag(bool& f) : flag(f) { flag = true; }
  ~SimulatingFlag() { flag = false; }
};

}  // namespace

ProjectionSceneManager* ProjectionSceneManager::Instance() {
  eng::Engine* engine = eng::Engine::TryGet();
  if (!engine) return nullptr;
  Live* live = engine->TryService<Live>();
  return live ? live->instance.TryGet() : nullptr;
}

void ProjectionSceneManager::Awake() {
  Live& live = eng::Engine::Get().Service<Live>();
  // A duplicate returns before _isLive is set, so its own OnDestroy leaves the live slot alone.
  if (ProjectionSceneManager* current = live.instance.TryGet(); current && current != this) {
    eng::Destroy(GetGameObject());
    return;
  }
  live.instance = this;
  _isLive = true;
  // The scene has to exist first, because AddToScene does nothing without one.
  if (!PredictionScene()) CreatePhysicsScene();
  AddToScene(GetGameObject());
}

void ProjectionSceneManager::OnDestroy() {
  if (!_isLive) return;
  Live& live = eng::Engine::Get().Service<Live>();
  // A slot whose manager no longer resolves is cleared too, but a different living manager keeps
  // its place.
  if (live.instance.TryGet() == this || !live.instance) live.instance.Reset();
}

eng::Scene* ProjectionSceneManager::PredictionScene() const {
  return _predictionScene ? SceneByHandle(_predictionScene) : nullptr;
}

void ProjectionSceneManager::LoadScene() {
  if (!PredictionScene()) CreatePhysicsScene();
}

void ProjectionSceneManager::CreatePhysicsScene() {
  eng::Engine& engine = eng::Engine::Get();
  eng::Scene* scene = engine.GetSceneByName(CPredictionSceneName);
  if (!scene) scene = &engine.CreateScene(CPredictionSceneName);
  // Set before the collision objects are added, since AddToScene finds the scene through this
  // handle.
  _predictionScene = scene->Handle();
  _predictionPhysicsScene = eng::Physics::CreateLocalPhysicsScene(*scene);
  AddScenePhysicsObjects(_collisionObjects);
}

void ProjectionSceneManager::AddScenePhysicsObjects(const std::vector<eng::Ref<eng::GameObject>>& objects) {
  for (const auto& ref : objects) {
    eng::GameObject* object = ref.TryGet();
    if (!object) continue;
    eng::GameObject* parent = object->Parent();
    if (!parent) {
      AddToScene(*object);
    } else if (parent != &GetGameObject()) {
      eng::Log::Warning("{0} ({1})", PARENTED_WARNING, object->Path());
    }
  }
}

void ProjectionSceneManager::AddToScene(eng::GameObject& object) {
  const int key = object.InstanceId();
  // A second add must not go further: it would record the prediction scene as the object's
  // original one.
  if (_addedCollisionObjects.count(key)) return;
  eng::Scene* scene = PredictionScene();
  if (!scene) return;
  if (object.Parent()) {
    eng::Log::Warning("{0} ({1})", PARENTED_WARNING, object.Path());
    return;
  }
  // Read before the move, while the object still reports its old scene.
  _previousSceneOfObject[key] = object.GetScene().Handle();
  _addedCollisionObjects[key] = &object;
  eng::MoveGameObjectToScene(object, *scene);
}

void ProjectionSceneManager::PutToOriginalScene(eng::GameObject& object) {
  const int key = object.InstanceId();
  auto it = _previousSceneOfObject.find(key);
  if (it == _previousSceneOfObject.end()) return;
  // If the old scene is gone or the object has gained a parent, it stays where it is, but its
  // records are still dropped.
  if (eng::Scene* previous = SceneByHandle(it->second); previous && !object.Parent())
    eng::MoveGameObjectToScene(object, *previous);
  _previousSceneOfObject.erase(it);
  _addedCollisionObjects.erase(key);
}

void ProjectionSceneManager::AddDice(Dice& dice) {
  eng::Ref<Dice> ref(dice);
  if (std::find(_diceList.begin(), _diceList.end(), ref) != _diceList.end()) return;
  _diceList.push_back(ref);
  if (DiceSimulation* simulation = dice.Simulation()) {
    eng::GameObject& twin = simulation->GetGameObject();
    if (eng::Scene* scene = PredictionScene(); scene && !twin.Parent()) eng::MoveGameObjectToScene(twin, *scene);
  }
}

void ProjectionSceneManager::RemoveDice(Dice& dice) {
  const eng::Ref<Dice> ref(dice);
  // Dead references are swept out along with the requested die.
  std::erase_if(_diceList, [&ref](const eng::Ref<Dice>& d) { return d == ref || !d; });
}

void ProjectionSceneManager::Simulate() {
  if (_isSimulating) return;
  SimulatingFlag simulating(_isSimulating);
  std::erase_if(_diceList, [](const eng::Ref<Dice>& d) { return !d; });
  if (!_predictionPhysicsScene.IsValid()) {
    eng::Log::Error("[ProjectionSceneManager] The prediction scene is gone: nothing is simulated");
    return;
  }
  // Rest samples per die, in _diceList order (counted over the whole simulation).
  std::vector<DiceSimulation*> twins;
  twins.reserve(_diceList.size());
  // A die without a twin keeps an empty entry, so the indices of twins and rests stay aligned.
  for (const auto& d : _diceList) twins.push_back(d.TryGet() ? d->Simulation() : nullptr);
  std::vector<int> rests(twins.size(), 0);
  // The speed scales the length of a step and not the number of steps: at 2 the same 300
  // iterations cover twice the simulated time in coarser steps.
  const float step = static_cast<float>(eng::Engine::kFixedDeltaTime) * _simulationSpeed;
  for (int i = 0; i < CMaxIterations; ++i) {
    for (size_t d = 0; d < twins.size(); ++d) {
      DiceSimulation* twin = twins[d];
      if (!twin || !twin->IsAlive()) continue;
      const bool atRest = twin->IsStationaryOnStep();
      // Rest samples 1 to 5 are still recorded, and the fifth also calls OnStationary. From the
      // sixth on, resting steps are skipped. The count is not reset by movement, so a twin that is
      // knocked again later has its moving steps recorded.
      if (atRest && rests[d] > 4) continue;
      if (atRest && ++rests[d] == 5) twin->OnStationary();
      twin->AddPoseToTrajectory();
    }
    // Stepping comes after the sampling, so the first recorded pose is the one before any physics
    // has run.
    _predictionPhysicsScene.Simulate(step);
  }
}

void ProjectionSceneManager::UnloadScene(std::function<void()> callback) {
  PutToOriginalScene(GetGameObject());
  // Collected into a separate list because PutToOriginalScene erases from the map, which would
  // invalidate the loop's iterator.
  std::vector<eng::Ref<eng::GameObject>> moved;
  for (const auto& [key, object] : _addedCollisionObjects) moved.push_back(object);
  for (const auto& object : moved)
    if (eng::GameObject* go = object.TryGet()) PutToOriginalScene(*go);
  _addedCollisionObjects.clear();
  _previousSceneOfObject.clear();
  // Looked up before the handle is zeroed on the next line; afterwards the scene could no longer
  // be found.
  eng::Scene* scene = PredictionScene();
  _predictionScene = 0;
  _predictionPhysicsScene = eng::PhysicsScene();
  if (!scene) {
    if (callback) callback();
    return;
  }
  // Unloaded at the next frame, as an asynchronous unload finishes.
  const int handle = scene->Handle();
  // Captures the handle and not the pointer, so a scene that has gone by the next frame is simply
  // skipped and the callback still runs.
  eng::Scheduler::Current().AtNextFrame([handle, callback = std::move(callback)] {
    if (eng::Scene* s = SceneByHandle(handle)) eng::Engine::Get().UnloadScene(*s);
    if (callback) callback();
  });
}

}  // namespace Valtrune
