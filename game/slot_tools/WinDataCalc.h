#pragma once
// One win worked out by the payout model: the symbols that made it, its free spins, pay and pay
// multiplier.
namespace Kestrom {

class WinDataCalc {
 public:
  WinDataCalc() = default;
  WinDataCalc(int symbols_, int freeSpins_, int pay_, int payMult_)
      : symbols(symbols_), freeSpins(freeSpins_), pay(pay_), payMult(payMult_) {}

  int symbols = 0;
  int freeSpins = 0;
  int pay = 0;
  int payMult = 1;
};

}  // namespace Kestrom
