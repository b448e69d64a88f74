/*
 * Stretches the end slab to the stage width once, when it starts.
 */
#include "game/stage/EndBlock.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "game/stage/GroundBlock.h"

void EndBlock::Start() {
  originalGroundModelScale = GetTransform().LocalScale();
  FillWidth();
}

void EndBlock::FillWidth() {
  eng::Camera* cam = eng::Camera::Main();
  if (!cam) return;
  auto* filter = GetGameObject().GetComponent<eng::MeshFilter>();
  if (!filter || !filter->GetMesh()) return;
  const float meshWidth = filter->GetMesh()->GetBounds().Size().x;
  if (meshWidth <= 0.f) return;
  // An aspect of 0.5 and a mesh 2 wide give 0.5 * 20 / 2 = 5 for x and z; the height keeps its
  // stored scale.
  const float factor = cam->Aspect() * GroundBlock::STAGE_WIDTH_PER_ASPECT / meshWidth;
  GetTransform().SetLocalScale({factor, originalGroundModelScale.y, factor});
}
