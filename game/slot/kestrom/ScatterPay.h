#pragma once
// What a number of scatter symbols anywhere on the reels pays.
namespace Kestrom {

class ScatterPay {
 public:
  int scattersCount = 3;
  int pay = 0;
  int freeSpins = 0;
  int payMult = 1;
  int freeSpinsMult = 1;
};

}  // namespace Kestrom
