#pragma once
// The Lucky slot's payout rules, shared by the slot manager and the payout simulator: how the
// middle row turns into slot events (a symbol table row and how many reels show it) and what one
// symbol of each kind is worth at a roll multiplier. Plain code over the rows it is given.
#include "game/data/E_SlotEventType.h"
#include "game/data/SlotSymbolData.h"

#include <span>
#include <vector>

class SlotPayout {
 public:
  // Most icons flown for one event; the dice that replace extra shields fly at most 40.
  static constexpr int MAX_PARTICLE_COUNT = 50;
  static constexpr int MAX_OVERFLOW_DICE_PARTICLES = 40;

  // A symbol shown in the middle row and the number of reels that show it (1, 2 or 3).
  struct SlotEvent {
    const GameData::SlotSymbolData* row = nullptr;
    int count = 0;
  };

  // The middle row (one virtual symbol ID per reel, left to right) as slot events, in the order
  // their rows were first met. Three equal IDs: the first row of that symbol with count 3, jackpot-
  // only rows included. Otherwise one count per ID whose first row exists and is not jackpot-only.
  // IDs without a row are skipped. `out` is cleared first (its capacity is kept).
  static void BuildSymbolMap(std::span<const int> symbols, const GameData::SlotSymbolData::List& rows,
                             std::vector<SlotEvent>& out);

  // What one symbol of that kind pays at roll multiplier m: 3m shields or dice, 75m..200m coin
  // multipliers, m event items; raids and None are m (not paid). In 64 bits: no int multiplier
  // makes it overflow.
  static long long GetActualRewardAmount(E_SlotEventType eventType, int multiplier);

  static bool IsRaid(E_SlotEventType t) { return t == E_SlotEventType::Steal || t == E_SlotEventType::Attack; }
  static bool IsCoin(E_SlotEventType t) {
    return static_cast<int>(t) >= static_cast<int>(E_SlotEventType::Coin_1) &&
           static_cast<int>(t) <= static_cast<int>(E_SlotEventType::Coin_5);
  }

  // The first row whose symbol is `id`, or null.
  static const GameData::SlotSymbolData* FindRow(const GameData::SlotSymbolData::List& rows, int id);

  // The first row of each symbol, looked up without a search (for many spins over one table).
  class RowIndex {
   public:
    explicit RowIndex(const GameData::SlotSymbolData::List& rows);
    const GameData::SlotSymbolData* Find(int id) const;

   private:
    const GameData::SlotSymbolData::List* rows_;
    std::vector<const GameData::SlotSymbolData*> small_;  // by symbol, for symbols below kSmall
    static constexpr int kSmall = 4096;
  };
  // BuildSymbolMap over an index of the rows: the same events.
  static void BuildSymbolMap(std::span<const int> symbols, const RowIndex& rows, std::vector<SlotEvent>& out);

 private:
  template <class Find>
  static void BuildSymbolMapWith(std::span<const int> symbols, const Find& find, std::vector<SlotEvent>& out);
};
