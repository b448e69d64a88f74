#pragma once
// Base of the win animations on a symbol's win object (blink, scale pulse). A reel's tile creates
// the win object from a template chosen by win tag; when it starts, the behaviour takes the symbol
// it sits on (sprite, drawing order and layer) and the machine, then plays; when it is destroyed,
// it cancels.
//
// Win objects share one rotating extra drawing order (1, 2, ..., 100, 0, 1, ...), kept per running
// engine, so the latest win object draws above the earlier ones.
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

  // The shared extra drawing order.
  static int AddSortingOrder();
  static void SetAddSortingOrder(int value);
  // Steps the shared extra drawing order (above 99 it wraps to 0) and returns the new value.
  static int GetNextAddSortingOrder();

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

 protected:
  void Start() override;
  void OnDestroy() override { Cancel(); }
};

}  // namespace Kestrom
