#pragma once
// One win of a spin: the symbols that make it up, what it pays (coins, free spins, multipliers)
// and the event raised for it. A copy shares the symbol list of the win it copies.
#include "engine/core/Object.h"
#include "game/slot/kestrom/Notification.h"

#include <memory>
#include <string>
#include <vector>

namespace Kestrom {

class SlotSymbol;

using WinEventPtr = std::shared_ptr<Notification<>>;
using SymbolList = std::vector<eng::Ref<SlotSymbol>>;

class WinData {
 public:
  WinData(std::vector<eng::Ref<SlotSymbol>> symbols, int freeSpins, int pay, int payMult, int freeSpinsMult,
          WinEventPtr winEvent);
  // Shares the same symbol list and reads the symbols' icons again.
  WinData(const WinData& win);
  WinData& operator=(const WinData&) = delete;

  int Pay() const { return pay; }
  int FreeSpins() const { return freeSpins; }
  int PayMult() const { return payMult; }
  int FreeSpinsMult() const { return freeSpinsMult; }
  const WinEventPtr& WinEvent() const { return winEvent; }
  const SymbolList& Symbols() const { return *symbols; }
  const std::vector<int>& SymbolsIDs() const { return symbIDs; }

  // Each symbol's sprite name ("?" when the symbol or its sprite is missing), joined.
  std::string SymbolsToString() const;
  std::string ToString() const;

 private:
  void FillIDs();

  std::shared_ptr<SymbolList> symbols;
  int freeSpins;
  int pay;
  int payMult;
  int freeSpinsMult;
  WinEventPtr winEvent;
  std::vector<int> symbIDs;
};

}  // namespace Kestrom
