#pragma once
// A throw area in the prediction scene and dice made from the "DefaultDice" asset builder, on a
// plain engine.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/stage/Dice.h"
#include "game/stage/DiceScene.h"
#include "game/stage/DiceSimulation.h"
#include "game/stage/ProjectionSceneManager.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace dice_test {

using Valtrune::Dice;
using Valtrune::ProjectionSceneManager;

// The game's throw of die i (even: left, odd: right) from its start pose.
inline Valtrune::RollData GameThrow(int i, int face) {
  const bool even = i % 2 == 0;
  Valtrune::RollData data;
  data.faceValue = face;
  data.force = {even ? -1.f : 1.f, 0.f, 7.f};
  data.torque = {0.5f, even ? 0.01f : -0.01f, 0.05f};
  return data;
}

inline eng::Vector3 StartPosition(int i) { return {i % 2 == 0 ? -0.35f : 0.35f, DiceScene::FLOOR_Y + 2.f, -12.f}; }

inline eng::Quaternion StartRotation() {
  const float a = eng::Random::Range(-15.f, 15.f);
  const float b = eng::Random::Range(0.f, 360.f);
  const float c = eng::Random::Range(-15.f, 15.f);
  return eng::math::Euler(a, b, c);
}

class DiceTest : public testing_support::EngineTest {
 protected:
  // The manager with the throw area under it.
  ProjectionSceneManager& MakeManager() {
    eng::GameObject& go = eng::GameObject::Create("ProjectionSceneManager");
    go.SetActive(false);
    DiceScene::BuildThrowArea(go.GetTransform());
    auto& manager = go.AddComponent<ProjectionSceneManager>();
    go.SetActive(true);
    return manager;
  }
  // A started die.
  Dice& MakeDie() {
    eng::GameObject& go = DiceScene::BuildDefaultDice(nullptr);
    Frames(1);
    return *go.GetComponent<Dice>();
  }
  // Throws the dice together as the game does and simulates; does not start the replays.
  void ThrowAndSimulate(std::initializer_list<Dice*> dice, std::initializer_list<int> faces) {
    int i = 0;
    auto face = faces.begin();
    for (Dice* d : dice) {
      d->TeleportDice(StartPosition(i), StartRotation(), true);
      d->RollDiceWithOutCome(GameThrow(i, face == faces.end() ? Valtrune::RollData::RandomFace : *face++));
      ++i;
    }
    ProjectionSceneManager::Instance()->Simulate();
  }
};

}  // namespace dice_test
