#pragma once
// A winning reel window as the return-to-player tools store it: the stop position of each reel
// (as SlotPosition), the window's pay in line bets (its multipliers applied) and the free spins it
// awards.
//
// Window files hold a list of these as {"list":[{"rP":[0,5,12],"p":4,"fS":0},...]}; "p" and "fS"
// may be left out (0), and a record whose members are not whole numbers (positions from 0 up) is
// refused with the reason.
#include <string>
#include <vector>

namespace Kestrom {

class ReelWindow;

class SlotWinPosition {
 public:
  SlotWinPosition() = default;
  SlotWinPosition(std::vector<int> rP_, int p_, int fS_) : rP(std::move(rP_)), p(p_), fS(fS_) {}
  SlotWinPosition(const std::vector<ReelWindow>& slotWindow, int pay, int freeSpins);

  std::vector<int> rP;
  int p = 0;
  int fS = 0;

  static std::string ListToJson(const std::vector<SlotWinPosition>& list);
  static bool ListFromJson(const std::string& text, std::vector<SlotWinPosition>& list, std::string& error);
};

}  // namespace Kestrom
