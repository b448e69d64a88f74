#pragma once
// Base of the win animations on a symbol's win object (blink, scale pulse). The reel's tiles
// create these objects from templates chosen by win tag; the animations themselves belong to the
// win display.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace Kestrom {

class SlotSymbol;
class SlotController;

class WinSymbolBehavior : public eng::Component {
 public:
  ENG_CLONEABLE(WinSymbolBehavior)
  WinSymbolBehavior() = default;
  WinSymbolBehavior(const WinSymbolBehavior&) = default;

  const std::string& WinTag() const { return winTag; }

  std::string winTag;
  eng::Ref<SlotSymbol> Symbol;
  eng::SpritePtr SymbolSprite;
  int SymbolSortingOrder = 0;
  int SymbolSortingLayerID = 0;
  eng::Ref<SlotController> Slot;
  int defaultSortingOrder = 10;
  int defaultSortingLayerID = 0;

  virtual void PlayWin() {}
  virtual void Cancel() {}
};

}  // namespace Kestrom
