// One throw's prediction with 1 and 2 dice: each die's twin thrown from the game's start pose,
// the prediction scene's 300 steps, and the turn of the graphic onto the chosen face.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/stage/Dice.h"
#include "game/stage/DiceScene.h"
#include "game/stage/DiceSimulation.h"
#include "game/stage/ProjectionSceneManager.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The harness is declared first, so it is constructed before the dice are made and destroyed after
// the list. The list holds plain pointers and does not own the dice.
struct Table {
  testing_support::EngineHarness harness;
  std::vector<Valtrune::Dice*> dice;

  explicit Table(int count) {
    eng::GameObject& go = eng::GameObject::Create("ProjectionSceneManager");
    // Kept inactive until the throw area and the manager are both in place.
    go.SetActive(false);
    DiceScene::BuildThrowArea(go.GetTransform());
    go.AddComponent<Valtrune::ProjectionSceneManager>();
    go.SetActive(true);
    for (int i = 0; i < count; ++i) dice.push_back(DiceScene::BuildDefaultDice(nullptr).GetComponent<Valtrune::Dice>());
    harness.Frames(1, 1.0 / 60.0);  // the dice start
  }

  // The order matters: every die is posed and given its roll, one simulation then covers them all,
  // and only afterwards is each turned to the wanted face.
  void Throw(int face) {
    for (size_t i = 0; i < dice.size(); ++i) {
      const bool even = i % 2 == 0;
      // Drawn into locals because C++ leaves the evaluation order of function arguments open; this
      // fixes which draw becomes which angle.
      const float a = eng::Random::Range(-15.f, 15.f);
      const float b = eng::Random::Range(0.f, 360.f);
      const float c = eng::Random::Range(-15.f, 15.f);
      dice[i]->TeleportDice({even ? -0.35f : 0.35f, DiceScene::FLOOR_Y + 2.f, -12.f}, eng::math::Euler(a, b, c), true);
      Valtrune::RollData data;
      data.faceValue = face;
      data.force = {even ? -1.f : 1.f, 0.f, 7.f};
      data.torque = {0.5f, even ? 0.01f : -0.01f, 0.05f};
      dice[i]->RollDiceWithOutCome(data);
    }
    Valtrune::ProjectionSceneManager::Instance()->Simulate();
    for (Valtrune::Dice* d : dice) d->ChangeOutcome(face);
  }
};

void BM_DicePrediction(benchmark::State& state) {
  Table table(static_cast<int>(state.range(0)));
  // Seeded after the table is built, so draws made during setup cannot shift the throw angles.
  eng::Random::InitState(7);
  int face = 0;
  size_t poses = 0;
  for (auto _ : state) {
    // Cycles through faces 1 to 6: count 5 gives 6, count 6 gives 1 again.
    table.Throw(face % 6 + 1);
    ++face;
    for (Valtrune::Dice* d : table.dice) poses += d->Simulation()->Trajectory().size();
  }
  state.counters["poses_per_die"] =
      static_cast<double>(poses) / static_cast<double>(state.iterations()) / static_cast<double>(table.dice.size());
}

}  // namespace

// Both arguments are above zero, which the division by the number of dice relies on.
BENCHMARK(BM_DicePrediction)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
