/*
 * Places a wall a fixed margin outside the main camera's visible width, which it works out from
 * the aspect.
 */
#include "game/stage/DiceSideWall.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "game/stage/GroundBlock.h"

void DiceSideWall::PositionSpriteAtScreenEdges() {
  eng::Camera* cam = eng::Camera::Main();
  if (!cam) return;
  // At aspect 0.5 this is 5, so a right wall stands 6.5 from the camera's x.
  const float half = cam->Aspect() * GroundBlock::STAGE_WIDTH_PER_ASPECT * 0.5f;
  const float camX = cam->GetTransform().Position().x;
  const float x = sidePosition == SidePosition::Right ? camX + half + EDGE_MARGIN : camX - half - EDGE_MARGIN;
  eng::Transform& t = GetTransform();
  t.SetPosition({x, t.Position().y, 0.f});
}
