/*
 * Draws the three symbol IDs of a spin from the symbol table and the set of active events. Decide
 * first draws a match kind by weighted chance, then GetRandomSlotReels refreshes the cached symbol
 * lists and hands them to the generator for that kind. When a generator can't build its pattern it
 * falls back to three independent picks, or to zeros if there are no rows. The generators
 * recognise the cached lists by address and then pick from parallel ID vectors, while any other
 * list is filtered through PickIf.
 */
#include "game/slot/SlotOutcome.h"

#include "game/core/Const.h"

#include <algorithm>

using GameData::SlotSymbolData;

namespace {

bool IsRaid(const SlotSymbolData& row) {
  return row.evnet_type == E_SlotEventType::Steal || row.evnet_type == E_SlotEventType::Attack;
}

// A static empty list, so GetRows can return a reference even before a table has been set.
const GameData::SlotSymbolData::List& NoRows() {
  static const GameData::SlotSymbolData::List none;
  return none;
}

}  // namespace

template <class Random>
BasicSlotOutcome<Random>::BasicSlotOutcome(const std::set<std::string>& activeEventIDs, Random& random)
    : BasicSlotOutcome(activeEventIDs, random, Const::SLOT_CHANCES) {}

// The chances are copied, so sorting them later leaves the caller's table untouched.
template <class Random>
BasicSlotOutcome<Random>::BasicSlotOutcome(const std::set<std::string>& activeEventIDs, Random& random,
                                           std::span<const SlotEventChance> chances)
    : activeEventIDs_(activeEventIDs), random_(random), slotChances(chances.begin(), chances.end()) {}

template <class Random>
void BasicSlotOutcome<Random>::SetRows(std::shared_ptr<const Rows> rows) {
  // The cached lists hold raw pointers into this table, so the shared pointer keeps those rows
  // alive; the lists themselves are refreshed at the next GetRandomSlotReels.
  rows_ = std::move(rows);
}

template <class Random>
const typename BasicSlotOutcome<Random>::Rows& BasicSlotOutcome<Random>::GetRows() const {
  return rows_ ? *rows_ : NoRows();
}

template <class Random>
typename BasicSlotOutcome<Random>::Reels BasicSlotOutcome<Random>::Decide() {
  return GetRandomSlotReels(GetRandomSlotEvent());
}

template <class Random>
E_SlotEvent BasicSlotOutcome<Random>::GetRandomSlotEvent() {
  if (!isSlotChancesSorted) {
    // Sorting doesn't change the odds, only which draws map to which event; the stable sort keeps
    // entries of equal chance in their given order.
    std::stable_sort(slotChances.begin(), slotChances.end(),
                     [](const SlotEventChance& a, const SlotEventChance& b) { return a.chance < b.chance; });
    isSlotChancesSorted = true;
  }
  const int r = random_.Range(0, CHANCE_TOTAL);
  long long sum = 0;
  // Walks the running sum until it passes the draw. With sorted chances 10, 30 and 60, draws 0-9
  // take the first entry, 10-39 the second and 40-99 the third.
  for (const SlotEventChance& entry : slotChances) {
    sum += entry.chance;
    if (r < sum) return entry.eventType;
  }
  // Reached when the chances add up to no more than the draw, so any shortfall from CHANCE_TOTAL
  // goes to One.
  return E_SlotEvent::One;
}

template <class Random>
void BasicSlotOutcome<Random>::UpdateLists() {
  // The lists depend only on the rows and the active events: rebuilt when either has changed.
  if (listsBuilt_ && listsRows_ == rows_.get() && (activeEventsFixed_ || listsActive_ == activeEventIDs_)) return;
  availableSymbols_.clear();
  allSymbols_.clear();
  availableIds_.clear();
  allIds_.clear();
  raidIds_.clear();
  otherIds_.clear();
  for (const auto& row : GetRows()) {
    if (!row || !IsSymbolAvailable(*row)) continue;
    allSymbols_.push_back(row.get());
    allIds_.push_back(row->symbol);
    (IsRaid(*row) ? raidIds_ : otherIds_).push_back(row->symbol);
    // Jackpot-only rows stay in the full list but are kept out of the available one, which
    // supplies the symbol that must pay without a triple.
    if (!row->jackpot_only) {
      availableSymbols_.push_back(row.get());
      availableIds_.push_back(row->symbol);
    }
  }
  listsRows_ = rows_.get();
  listsActive_ = activeEventIDs_;
  listsBuilt_ = true;
}

template <class Random>
typename BasicSlotOutcome<Random>::Reels BasicSlotOutcome<Random>::GetRandomSlotReels(E_SlotEvent slotEvent) {
  // Must come before the switch: the generators read the lists and the ID vectors built here.
  UpdateLists();
  switch (slotEvent) {
    case E_SlotEvent::One:
      return GenerateOneMatchReels(availableSymbols_, allSymbols_);
    case E_SlotEvent::Double:
      return GenerateDoubleReels(availableSymbols_, allSymbols_);
    case E_SlotEvent::Jackpot:
      return GenerateJackpotReels(allSymbols_);
    default:
      return GenerateRandomReels();
  }
}

template <class Random>
typename BasicSlotOutcome<Random>::Reels BasicSlotOutcome<Random>::GenerateJackpotReels(const SymbolList& allSymbols) {
  if (allSymbols.empty()) return {0, 0, 0};
  // The raid or non-raid side is chosen first, so the number of raid rows doesn't affect the raid
  // share while both sides have rows.
  const bool raid = random_.Value() < RAID_JACKPOT_SHARE;
  const SlotSymbolData* pick = nullptr;
  if (&allSymbols == &allSymbols_) {
    // The spin's own list: its raid and other rows' IDs are already split out, in list order.
    const std::vector<int>& candidates = raid ? raidIds_ : otherIds_;
    if (!candidates.empty()) {
      const int symbol = candidates[static_cast<std::size_t>(PickIndex(candidates.size()))];
      return {symbol, symbol, symbol};
    }
  } else {
    pick = PickIf(allSymbols, [raid](const SlotSymbolData& row) { return IsRaid(row) == raid; });
  }
  // The chosen side has no symbols, so any symbol of the list may form the triple.
  if (!pick) pick = allSymbols[static_cast<std::size_t>(PickIndex(allSymbols.size()))];
  return {pick->symbol, pick->symbol, pick->symbol};
}

template <class Random>
typename BasicSlotOutcome<Random>::Reels BasicSlotOutcome<Random>::GenerateDoubleReels(
    const SymbolList& availableSymbols, const SymbolList& allSymbols) {
  if (availableSymbols.empty() || allSymbols.size() < 2) return GenerateRandomReels();
  const SlotSymbolData& pair = *allSymbols[static_cast<std::size_t>(PickIndex(allSymbols.size()))];
  // A jackpot-only pair pays nothing, so its third symbol must be one that pays.
  const SymbolList& thirds = pair.jackpot_only ? availableSymbols : allSymbols;
  int third = 0;
  if (&thirds == &availableSymbols_ || &thirds == &allSymbols_) {
    // Only one ID has to be excluded, so it is passed twice. This fails when every candidate
    // shares the pair's ID.
    if (!PickOtherId(&thirds == &availableSymbols_ ? availableIds_ : allIds_, pair.symbol, pair.symbol, third))
      return GenerateRandomReels();
  } else {
    const SlotSymbolData* row = PickIf(thirds, [&pair](const SlotSymbolData& r) { return r.symbol != pair.symbol; });
    if (!row) return GenerateRandomReels();
    third = row->symbol;
  }
  Reels reels{pair.symbol, pair.symbol, third};
  // Moves the odd symbol to a random reel: 4, 4, 7 may become 4, 7, 4.
  Shuffle(std::span<int>(reels), random_);
  return reels;
}

template <class Random>
typename BasicSlotOutcome<Random>::Reels BasicSlotOutcome<Random>::GenerateOneMatchReels(
    const SymbolList& availableSymbols, const SymbolList& allSymbols) {
  if (availableSymbols.empty()) return GenerateRandomReels();
  Reels reels{};
  // The first symbol comes from the available list, so at least one of the three isn't
  // jackpot-only; the other two may be.
  reels[0] = availableSymbols[static_cast<std::size_t>(PickIndex(availableSymbols.size()))]->symbol;
  if (&allSymbols == &allSymbols_) {
    // Over the spin's own list: picks among its IDs, skipping the ones already on the reels.
    if (!PickOtherId(allIds_, reels[0], reels[0], reels[1]) || !PickOtherId(allIds_, reels[0], reels[1], reels[2]))
      return GenerateRandomReels();
  } else {
    std::size_t used = 1;
    // Compares only the reels filled so far; the zeros in the unfilled ones would otherwise rule
    // out a symbol with ID 0.
    const auto unused = [&reels, &used](const SlotSymbolData& row) {
      return std::find(reels.begin(), reels.begin() + static_cast<std::ptrdiff_t>(used), row.symbol) ==
             reels.begin() + static_cast<std::ptrdiff_t>(used);
    };
    while (used < reels.size()) {
      const SlotSymbolData* next = PickIf(allSymbols, unused);
      // Fewer than three distinct IDs exist, so three different symbols can't be shown.
      if (!next) return GenerateRandomReels();
      reels[used++] = next->symbol;
    }
  }
  Shuffle(std::span<int>(reels), random_);
  return reels;
}

// Picks each reel independently from the whole table, ignoring active events and jackpot-only
// flags, so repeats and even triples can occur. A null row gives 0.
template <class Random>
typename BasicSlotOutcome<Random>::Reels BasicSlotOutcome<Random>::GenerateRandomReels() {
  Reels reels{0, 0, 0};
  const Rows& rows = GetRows();
  if (rows.empty()) return reels;
  for (int& reel : reels) {
    const auto& row = rows[static_cast<std::size_t>(PickIndex(rows.size()))];
    reel = row ? row->symbol : 0;
  }
  return reels;
}

template <class Random>
bool BasicSlotOutcome<Random>::IsSymbolAvailable(const SlotSymbolData& data) const {
  // Default rows are available whatever their event key; other rows need a non-empty key that is
  // active now.
  if (data.is_default) return true;
  if (data.event_key.empty()) return false;
  return activeEventIDs_.count(data.event_key) > 0;
}

// The count must be at least 1, since the result is used directly as an index.
template <class Random>
int BasicSlotOutcome<Random>::PickIndex(std::size_t count) {
  return random_.Range(0, static_cast<int>(count));
}

// Counts the IDs other than a and b, draws one position and walks to it, without building a
// filtered copy. With IDs 1, 2, 3 and 2 excluded, position 1 gives 3. An ID listed twice is twice
// as likely; on failure out is left unchanged.
template <class Random>
bool BasicSlotOutcome<Random>::PickOtherId(const std::vector<int>& ids, int a, int b, int& out) {
  std::size_t count = 0;
  for (const int id : ids) count += (id != a && id != b) ? 1u : 0u;
  if (count == 0) return false;
  auto n = static_cast<std::size_t>(PickIndex(count));
  for (const int id : ids) {
    if (id == a || id == b) continue;
    if (n == 0) {
      out = id;
      return true;
    }
    --n;
  }
  return false;
}

template <class Random>
template <class Keep>
std::size_t BasicSlotOutcome<Random>::CountIf(const SymbolList& list, Keep keep) {
  std::size_t n = 0;
  for (const SlotSymbolData* row : list)
    if (keep(*row)) ++n;
  return n;
}

template <class Random>
template <class Keep>
const SlotSymbolData* BasicSlotOutcome<Random>::NthIf(const SymbolList& list, std::size_t n, Keep keep) {
  for (const SlotSymbolData* row : list) {
    if (!keep(*row)) continue;
    if (n == 0) return row;
    --n;
  }
  return nullptr;
}

// Both passes must see the same answers from keep, or the drawn position may not match a row. No
// random number is drawn when nothing qualifies.
template <class Random>
template <class Keep>
const SlotSymbolData* BasicSlotOutcome<Random>::PickIf(const SymbolList& list, Keep keep) {
  const std::size_t count = CountIf(list, keep);
  if (count == 0) return nullptr;
  return NthIf(list, static_cast<std::size_t>(PickIndex(count)), keep);
}

// The member templates are defined in this source file, so a further random source type needs its
// own instantiation here to link.
template class BasicSlotOutcome<ISlotRandom>;
template class BasicSlotOutcome<SlotRandomGenerator>;
