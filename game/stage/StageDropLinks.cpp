/*
 * Looks up the stage objects for the drop code anew on each call and keeps no pointers of its own.
 * A missing link in the chain gives null, or 0 for the drill's height, so a caller cannot tell a
 * missing drill from one at height 0.
 */
#include "game/stage/StageDropLinks.h"

#include "engine/core/GameObject.h"
#include "game/stage/GroundManager.h"
#include "game/stage/IStageHud.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/StageManager.h"

eng::Transform* StageDropLinks::GetDrill() const {
  StageManager* stage = StageManager::Instance();
  eng::Component* drill = stage ? stage->drill.TryGet() : nullptr;
  return drill ? &drill->GetTransform() : nullptr;
}

float StageDropLinks::GetDrillY() const {
  StageManager* stage = StageManager::Instance();
  return stage ? stage->GetDrillY() : 0.f;
}

eng::GameObject* StageDropLinks::GetHud() const {
  StageManager* stage = StageManager::Instance();
  // GetUI returns an interface, so a cross-cast to Component is needed to reach its game object.
  auto* hud = stage ? dynamic_cast<eng::Component*>(stage->GetUI()) : nullptr;
  return hud ? &hud->GetGameObject() : nullptr;
}

eng::GameObject* StageDropLinks::GetDiceButton() const {
  StageManager* stage = StageManager::Instance();
  IStageHud* hud = stage ? stage->GetUI() : nullptr;
  RollDiceButton* button = hud ? hud->GetDiceButton() : nullptr;
  return button ? &button->GetGameObject() : nullptr;
}

eng::Transform* StageDropLinks::GetTopGround() const {
  GroundManager* ground = GroundManager::Instance();
  return ground ? ground->GetTopGround() : nullptr;
}
