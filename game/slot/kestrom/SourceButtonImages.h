#pragma once
// The look a UI button had before ButtonExtensions first latched it: its image's sprite and its
// pressed-state sprite.
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace Kestrom {

class SourceButtonImages : public eng::Component {
 public:
  ENG_CLONEABLE(SourceButtonImages)
  SourceButtonImages() = default;
  SourceButtonImages(const SourceButtonImages&) = default;

  eng::SpritePtr normalSprite;
  eng::SpritePtr pressedSprite;
};

}  // namespace Kestrom
