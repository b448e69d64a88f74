#pragma once
// Computes throws before anybody sees them. The live manager keeps a second scene,
// "PredictionScene", with its own physics stepped only by hand; the floor and walls of the throw
// area (the objects under the manager, and the collision objects it is given) and the twins of
// the registered dice live there. Simulate steps it 300 times in one go and records each twin's
// pose at every step until the twin has been found at rest a sixth time.
//
// The live manager belongs to the running engine; a second manager destroys its own object when
// it wakes. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsScene.h"

#include <functional>
#include <map>
#include <vector>

namespace eng {
class Engine;
class GameObject;
class Scene;
}  // namespace eng

namespace Valtrune {

class Dice;

class ProjectionSceneManager : public eng::Component {
 public:
  static constexpr int CMaxIterations = 300;
  static constexpr const char* CPredictionSceneName = "PredictionScene";
  static constexpr const char* PARENTED_WARNING =
      "Parented objects are not supported for moving. Put them under Projection Scene Manager Object., skipping...";

  // The engine's live manager.
  struct Live {
    explicit Live(eng::Engine&) {}
    eng::Ref<ProjectionSceneManager> instance;
  };

  // The live manager, or none.
  static ProjectionSceneManager* Instance();

  float SimulationSpeed() const { return _simulationSpeed; }
  void SetSimulationSpeed(float speed) { _simulationSpeed = speed; }

  // Registers the die once and moves its twin into the prediction scene.
  void AddDice(Dice& dice);
  void RemoveDice(Dice& dice);
  const std::vector<eng::Ref<Dice>>& Dices() const { return _diceList; }
  // One simulation of every registered die; nothing while one runs.
  void Simulate();
  bool IsSimulating() const { return _isSimulating; }
  // Takes effect when the prediction scene is next created.
  void SetCollisionObjects(std::vector<eng::Ref<eng::GameObject>> objects) { _collisionObjects = std::move(objects); }
  // Creates the prediction scene unless it exists.
  void LoadScene();
  // Puts every moved object back into its scene, unloads the prediction scene, then calls back.
  void UnloadScene(std::function<void()> callback);

  eng::Scene* PredictionScene() const;
  eng::PhysicsScene PredictionPhysicsScene() const { return _predictionPhysicsScene; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CreatePhysicsScene();
  void AddScenePhysicsObjects(const std::vector<eng::Ref<eng::GameObject>>& objects);
  void AddToScene(eng::GameObject& object);
  void PutToOriginalScene(eng::GameObject& object);

  float _simulationSpeed = 1.f;
  std::vector<eng::Ref<eng::GameObject>> _collisionObjects;
  std::map<int, eng::Ref<eng::GameObject>> _addedCollisionObjects;
  int _predictionScene = 0;  // scene handle
  eng::PhysicsScene _predictionPhysicsScene;
  std::map<int, int> _previousSceneOfObject;  // object id -> scene handle
  std::vector<eng::Ref<Dice>> _diceList;
  bool _isSimulating = false;
  bool _isLive = false;
};

}  // namespace Valtrune
