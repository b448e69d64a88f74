#pragma once
// The package's button on a pay line: a touch target that raises PointerDownEvent when touched and
// shows the pressed sprite while its line is selected, the normal sprite otherwise.
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/slot/kestrom/ILineButton.h"

namespace Kestrom {

class LineButtonBehavior : public ILineButton {
 public:
  ENG_CLONEABLE(LineButtonBehavior)
  LineButtonBehavior() = default;
  LineButtonBehavior(const LineButtonBehavior& other)
      : ILineButton(other),
        normalSprite(other.normalSprite),
        pressedSprite(other.pressedSprite),
        spriteRenderer(other.spriteRenderer) {}
  void RemapReferences(const eng::ObjectRemap& remap) override {
    ILineButton::RemapReferences(remap);
    remap.Remap(spriteRenderer);
  }

  eng::SpritePtr normalSprite;
  eng::SpritePtr pressedSprite;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;

  void Refresh(bool lineSelected) override;
  void SetSprites(eng::SpritePtr normalSprite_, eng::SpritePtr pressedSprite_);
};

}  // namespace Kestrom
