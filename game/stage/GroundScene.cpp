/*
 * Assembles the ground column's share of the stage scene by calling each builder in turn. Build
 * runs the layer registration before anything is created, then fits the camera, makes two side
 * walls and hands over to the pool, ground and background managers.
 */
#include "game/stage/GroundScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/drops/PoolManager.h"
#include "game/stage/BgManager.h"
#include "game/stage/CameraUtils.h"
#include "game/stage/DiceSideWall.h"
#include "game/stage/GroundManager.h"
#include "game/stage/GroundPrefabs.h"
#include "game/stage/StageLayers.h"

namespace {

void Wall(const char* name, DiceSideWall::SidePosition side) {
  eng::GameObject& go = eng::GameObject::Create(name);
  // Tall enough to stand beside the dice however deep the column goes.
  auto& box = go.AddComponent<eng::BoxCollider>();
  // With the centre at y -100, the 240-high box reaches from y -220 to y 20 in the wall's own
  // space.
  box.SetSize({1.f, 240.f, 30.f});
  box.SetCenter({0.f, -100.f, 0.f});
  go.AddComponent<DiceSideWall>().sidePosition = side;
}

}  // namespace

void GroundScene::RegisterAssets(eng::Assets& assets) { GroundPrefabs::RegisterAll(assets); }

void GroundScene::Build(eng::GameObject& mainCamera) {
  StageLayers::Register();
  mainCamera.GetOrAddComponent<CameraUtils>();
  Wall(LEFT_WALL_NAME, DiceSideWall::SidePosition::Left);
  Wall(RIGHT_WALL_NAME, DiceSideWall::SidePosition::Right);
  PoolManager::Build();
  GroundManager::Build();
  BgManager::Build();
}
