/*
 * Prepares a win object when it starts, then hands over to the derived animation, and keeps the
 * extra drawing order that all win objects share.
 */
#include "game/slot/kestrom/WinSymbolBehavior.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotSymbol.h"

namespace Kestrom {
namespace {

struct AddSortingOrderState {
  explicit AddSortingOrderState(eng::Engine&) {}
  int value = 0;
};

AddSortingOrderState& Shared() { return eng::Engine::Get().Service<AddSortingOrderState>(); }

}  // namespace

int WinSymbolBehavior::AddSortingOrder() { return Shared().value; }

void WinSymbolBehavior::SetAddSortingOrder(int value) { Shared().value = value; }

int WinSymbolBehavior::GetNextAddSortingOrder() {
  int& v = Shared().value;
  // The wrap tests the old value: 99 still steps to 100, and 100 goes to 0.
  v = v > 99 ? 0 : v + 1;
  return v;
}

void WinSymbolBehavior::Start() {
  SlotSymbol* symbol = GetGameObject().GetComponentInParent<SlotSymbol>(true);
  Symbol = symbol;
  SymbolSprite = symbol ? symbol->GetSprite() : nullptr;
  SymbolSortingOrder = symbol ? symbol->GetSortingOrder() : defaultSortingOrder;
  SymbolSortingLayerID = symbol ? symbol->GetSortingLayerID() : defaultSortingLayerID;
  Slot = GetGameObject().GetComponentInParent<SlotController>(true);
  // Must come last, since the animations read the symbol and sorting order set above. Without a
  // symbol, the default order and layer apply.
  PlayWin();
}

}  // namespace Kestrom
