/*
 * Holds one win's symbols and amounts, and derives a list of icon ids from the symbols. Both
 * constructors fill that list themselves, so a copy shares the symbols but has its own ids.
 */
#include "game/slot/kestrom/WinData.h"

#include "game/slot/kestrom/SlotSymbol.h"

#include <utility>

namespace Kestrom {

WinData::WinData(std::vector<eng::Ref<SlotSymbol>> symbols_, int freeSpins_, int pay_, int payMult_, int freeSpinsMult_,
                 WinEventPtr winEvent_)
    : symbols(std::make_shared<SymbolList>(std::move(symbols_))),
      freeSpins(freeSpins_),
      pay(pay_),
      payMult(payMult_),
      freeSpinsMult(freeSpinsMult_),
      winEvent(std::move(winEvent_)) {
  FillIDs();
}

WinData::WinData(const WinData& win)
    : symbols(win.symbols),
      freeSpins(win.freeSpins),
      pay(win.pay),
      payMult(win.payMult),
      freeSpinsMult(win.freeSpinsMult),
      winEvent(win.winEvent) {
  FillIDs();
}

// Takes a snapshot: later icon changes do not reach it. Missing symbols are skipped, so the ids
// can be fewer than the symbols and the positions need not match.
void WinData::FillIDs() {
  symbIDs.clear();
  for (const auto& s : *symbols)
    if (const SlotSymbol* symbol = s.TryGet()) symbIDs.push_back(symbol->IconID);
}

std::string WinData::SymbolsToString() const {
  std::string out;
  for (const auto& s : *symbols) {
    const SlotSymbol* symbol = s.TryGet();
    const eng::SpritePtr sprite = symbol ? symbol->GetSprite() : nullptr;
    out += sprite ? sprite->name : std::string("?");
  }
  return out;
}

// After the line of sprite names comes, for example, "Pay: 50 ; FreeSpin: 2 ; PayMult: 1 ;
// FreeSpinsMult: 1".
std::string WinData::ToString() const {
  return SymbolsToString() + "\n" + "Pay: " + std::to_string(pay) + " ; FreeSpin: " + std::to_string(freeSpins) +
         " ; PayMult: " + std::to_string(payMult) + " ; FreeSpinsMult: " + std::to_string(freeSpinsMult);
}

}  // namespace Kestrom
