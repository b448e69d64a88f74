/*
 * Swaps the line button's picture between two stored sprites; SetSprites only stores them, so a
 * new pair shows at the next Refresh.
 */
#include "game/slot_tools/LineButtonBehavior.h"

#include <utility>

namespace Kestrom {

void LineButtonBehavior::Refresh(bool lineSelected) {
  if (eng::SpriteRenderer* r = spriteRenderer.TryGet()) r->SetSprite(lineSelected ? pressedSprite : normalSprite);
}

void LineButtonBehavior::SetSprites(eng::SpritePtr normalSprite_, eng::SpritePtr pressedSprite_) {
  normalSprite = std::move(normalSprite_);
  pressedSprite = std::move(pressedSprite_);
}

}  // namespace Kestrom
