/*
 * Stores what a line renderer needs from its creator and finds the sprite renderer on its own
 * object, so Create has to run before derived code uses these references.
 */
#include "game/slot_tools/SlotLineRenderer.h"

#include "engine/core/GameObject.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/LinesController.h"
#include "game/slot/kestrom/SimpleTween.h"

namespace Kestrom {

void SlotLineRenderer::Create(LinesController& linesController_, LineBehavior& lineBehavior_) {
  linesController = &linesController_;
  lineBehavior = &lineBehavior_;
  lineRenderer = GetComponent<eng::SpriteRenderer>();
}

void SlotLineRenderer::OnDestroy() { SimpleTween::Cancel(&GetGameObject(), false); }

}  // namespace Kestrom
