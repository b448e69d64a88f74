#pragma once
// The Lucky slot machine as a Lucky roll drives it (the slot manager implements it). Its machine
// sets the stage back to Idle when it hides after paying.
class ILuckySlot {
 public:
  virtual ~ILuckySlot() = default;
  // Shows the machine.
  virtual void ShowLuckySlot() = 0;
  // Fire-and-forget: decides the symbols, spins, pays, then hides the machine.
  virtual void RunLuckySlot() = 0;
};
