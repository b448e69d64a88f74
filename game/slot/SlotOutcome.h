#pragma once
// The Lucky slot's random outcome: a weighted draw of the outcome kind (One, Double, Jackpot) over
// the slot chances, then three virtual symbol IDs (reel 1 first) that realise that kind from the
// symbols available now. Plain code: it reads the symbol rows it is given, the set of active event
// keys its owner keeps and the random source its owner passes, and touches nothing else.
//
// The symbol lists of a spin are kept and rebuilt only when the rows or the active events change,
// with each list's symbol IDs and the jackpot's raid and other candidates beside them, and the
// candidates of a pick are counted rather than collected, so after the first spins a decision
// allocates nothing. Every pick draws exactly what a pick from the collected list would, in the
// same order.
//
// The rules are written once over the random source's type: `SlotOutcome` draws through
// ISlotRandom (the game, scripted tests); the payout simulator instantiates them over the concrete
// SlotRandomGenerator so its draws are inline calls.
#include "game/core/E_SlotEvent.h"
#include "game/core/SlotEventChance.h"
#include "game/data/SlotSymbolData.h"
#include "game/slot/ISlotRandom.h"
#include "game/slot/SlotRandomGenerator.h"

#include <array>
#include <cstddef>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

template <class Random>
class BasicSlotOutcome {
 public:
  // Three virtual symbol IDs, reel 1 first.
  using Reels = std::array<int, 3>;
  // The rows of the symbol table, in table order.
  using Rows = GameData::SlotSymbolData::List;
  // A list of symbol rows drawn from the table.
  using SymbolList = std::vector<const GameData::SlotSymbolData*>;

  // Below this real draw a Jackpot is a raid symbol (Steal or Attack), when one is available.
  static constexpr double RAID_JACKPOT_SHARE = 0.6;
  // Chance weights are out of this total.
  static constexpr int CHANCE_TOTAL = 10000;

  // `activeEventIDs` and `random` are the owner's and must outlive the outcome. The chances
  // (Const::SLOT_CHANCES unless given) are copied and sorted on the first draw.
  BasicSlotOutcome(const std::set<std::string>& activeEventIDs, Random& random);
  BasicSlotOutcome(const std::set<std::string>& activeEventIDs, Random& random,
                   std::span<const SlotEventChance> chances);

  // The owner's active events will not change from now on (a simulation run): the lists are then
  // checked against the rows only, not compared with the active events on every spin.
  void FixActiveEvents() { activeEventsFixed_ = true; }

  // The symbol table to draw from (none: an empty table).
  void SetRows(std::shared_ptr<const Rows> rows);
  const Rows& GetRows() const;

  // The chance list in the order the draw walks it.
  const std::vector<SlotEventChance>& GetChances() const { return slotChances; }
  bool IsSlotChancesSorted() const { return isSlotChancesSorted; }

  // A random outcome: GetRandomSlotEvent, then GetRandomSlotReels of that kind.
  Reels Decide();

  // Weighted draw of the outcome kind; One when the draw falls past the chances' sum.
  E_SlotEvent GetRandomSlotEvent();
  // Builds the available and all-symbol lists and dispatches by kind (random reels for another
  // kind).
  Reels GetRandomSlotReels(E_SlotEvent slotEvent);
  // Three of a kind; [0, 0, 0] without symbols.
  Reels GenerateJackpotReels(const SymbolList& allSymbols);
  // A pair and a different third symbol, in random reel order; random reels when it cannot be
  // built.
  Reels GenerateDoubleReels(const SymbolList& availableSymbols, const SymbolList& allSymbols);
  // Three different symbols, the first never jackpot-only, in random reel order; random reels when
  // it cannot be built.
  Reels GenerateOneMatchReels(const SymbolList& availableSymbols, const SymbolList& allSymbols);
  // Three independent picks from the whole table (no filter, repeats allowed); [0, 0, 0] for an
  // empty table.
  Reels GenerateRandomReels();
  // A default symbol, or an event symbol whose event key is active.
  bool IsSymbolAvailable(const GameData::SlotSymbolData& data) const;

  // Uniform random permutation in place: from the last entry down, each swapped with an entry at
  // or before it.
  template <class T>
  static void Shuffle(std::span<T> list, Random& random) {
    for (std::size_t i = list.size(); i-- > 1;) {
      const int j = random.Range(0, static_cast<int>(i) + 1);
      std::swap(list[i], list[static_cast<std::size_t>(j)]);
    }
  }

 private:
  // Uniform index into a list of `count` entries.
  int PickIndex(std::size_t count);
  template <class Keep>
  static std::size_t CountIf(const SymbolList& list, Keep keep);
  template <class Keep>
  static const GameData::SlotSymbolData* NthIf(const SymbolList& list, std::size_t n, Keep keep);
  // Picks uniformly among the entries of `list` that `keep` accepts; null when there is none.
  template <class Keep>
  const GameData::SlotSymbolData* PickIf(const SymbolList& list, Keep keep);

  // Brings the lists up to date with the rows and the active events.
  void UpdateLists();
  // Uniform pick among the IDs of `ids` other than `a` and `b` (every entry of them skipped; b may
  // equal a); false when there is none. Draws as PickIf over the matching rows would.
  bool PickOtherId(const std::vector<int>& ids, int a, int b, int& out);

  const std::set<std::string>& activeEventIDs_;
  Random& random_;
  std::shared_ptr<const Rows> rows_;
  std::vector<SlotEventChance> slotChances;
  bool isSlotChancesSorted = false;
  // The lists of the current spin, and the rows and active events they were built from.
  SymbolList availableSymbols_;
  SymbolList allSymbols_;
  // The lists' symbol IDs, entry for entry, and allSymbols_'s IDs split by whether the row is a
  // raid.
  std::vector<int> availableIds_;
  std::vector<int> allIds_;
  std::vector<int> raidIds_;
  std::vector<int> otherIds_;
  const Rows* listsRows_ = nullptr;
  std::set<std::string> listsActive_;
  bool listsBuilt_ = false;
  bool activeEventsFixed_ = false;
};

extern template class BasicSlotOutcome<ISlotRandom>;
extern template class BasicSlotOutcome<SlotRandomGenerator>;

// The game's outcome, drawing through the random interface.
using SlotOutcome = BasicSlotOutcome<ISlotRandom>;
