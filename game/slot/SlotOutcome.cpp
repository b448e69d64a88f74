#include "game/slot/SlotOutcome.h"

#include "game/core/Const.h"

#include <algorithm>

using GameData::SlotSymbolData;

namespace {

bool IsRaid(const SlotSymbolData& row) {
  return row.evnet_type == E_SlotEventType::Steal || row.evnet_type == E_SlotEventType::Attack;
}

const SlotOutcome::Rows& NoRows() {
  static const SlotOutcome::Rows none;
  return none;
}

}  // namespace

SlotOutcome::SlotOutcome(const std::set<std::string>& activeEventIDs, ISlotRandom& random)
    : SlotOutcome(activeEventIDs, random, Const::SLOT_CHANCES) {}

SlotOutcome::SlotOutcome(const std::set<std::string>& activeEventIDs, ISlotRandom& random,
                         std::span<const SlotEventChance> chances)
    : activeEventIDs_(activeEventIDs), random_(random), slotChances(chances.begin(), chances.end()) {}

void SlotOutcome::SetRows(std::shared_ptr<const Rows> rows) { rows_ = std::move(rows); }

const SlotOutcome::Rows& SlotOutcome::GetRows() const { return rows_ ? *rows_ : NoRows(); }

SlotOutcome::Reels SlotOutcome::Decide() { return GetRandomSlotReels(GetRandomSlotEvent()); }

E_SlotEvent SlotOutcome::GetRandomSlotEvent() {
  if (!isSlotChancesSorted) {
    std::stable_sort(slotChances.begin(), slotChances.end(),
                     [](const SlotEventChance& a, const SlotEventChance& b) { return a.chance < b.chance; });
    isSlotChancesSorted = true;
  }
  const int r = random_.Range(0, CHANCE_TOTAL);
  long long sum = 0;
  for (const SlotEventChance& entry : slotChances) {
    sum += entry.chance;
    if (r < sum) return entry.eventType;
  }
  return E_SlotEvent::One;
}

SlotOutcome::Reels SlotOutcome::GetRandomSlotReels(E_SlotEvent slotEvent) {
  // The lists depend only on the rows and the active events: rebuilt when either has changed.
  if (!listsBuilt_ || listsRows_ != rows_.get() || listsActive_ != activeEventIDs_) {
    availableSymbols_.clear();
    allSymbols_.clear();
    for (const auto& row : GetRows()) {
      if (!row || !IsSymbolAvailable(*row)) continue;
      allSymbols_.push_back(row.get());
      if (!row->jackpot_only) availableSymbols_.push_back(row.get());
    }
    listsRows_ = rows_.get();
    listsActive_ = activeEventIDs_;
    listsBuilt_ = true;
  }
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

SlotOutcome::Reels SlotOutcome::GenerateJackpotReels(const SymbolList& allSymbols) {
  if (allSymbols.empty()) return {0, 0, 0};
  const bool raid = random_.Value() < RAID_JACKPOT_SHARE;
  const auto candidate = [raid](const SlotSymbolData& row) { return IsRaid(row) == raid; };
  const SlotSymbolData* pick = PickIf(allSymbols, candidate);
  if (!pick) pick = allSymbols[static_cast<std::size_t>(PickIndex(allSymbols.size()))];
  return {pick->symbol, pick->symbol, pick->symbol};
}

SlotOutcome::Reels SlotOutcome::GenerateDoubleReels(const SymbolList& availableSymbols, const SymbolList& allSymbols) {
  if (availableSymbols.empty() || allSymbols.size() < 2) return GenerateRandomReels();
  const SlotSymbolData& pair = *allSymbols[static_cast<std::size_t>(PickIndex(allSymbols.size()))];
  const auto other = [&pair](const SlotSymbolData& row) { return row.symbol != pair.symbol; };
  // A jackpot-only pair pays nothing, so its third symbol must be one that pays.
  const SlotSymbolData* third = PickIf(pair.jackpot_only ? availableSymbols : allSymbols, other);
  if (!third) return GenerateRandomReels();
  Reels reels{pair.symbol, pair.symbol, third->symbol};
  Shuffle(std::span<int>(reels), random_);
  return reels;
}

SlotOutcome::Reels SlotOutcome::GenerateOneMatchReels(const SymbolList& availableSymbols, const SymbolList& allSymbols) {
  if (availableSymbols.empty()) return GenerateRandomReels();
  Reels reels{};
  std::size_t used = 0;
  const auto unused = [&reels, &used](const SlotSymbolData& row) {
    return std::find(reels.begin(), reels.begin() + static_cast<std::ptrdiff_t>(used), row.symbol) ==
           reels.begin() + static_cast<std::ptrdiff_t>(used);
  };
  reels[used++] = availableSymbols[static_cast<std::size_t>(PickIndex(availableSymbols.size()))]->symbol;
  while (used < reels.size()) {
    const SlotSymbolData* next = PickIf(allSymbols, unused);
    if (!next) return GenerateRandomReels();
    reels[used++] = next->symbol;
  }
  Shuffle(std::span<int>(reels), random_);
  return reels;
}

SlotOutcome::Reels SlotOutcome::GenerateRandomReels() {
  Reels reels{0, 0, 0};
  const Rows& rows = GetRows();
  if (rows.empty()) return reels;
  for (int& reel : reels) {
    const auto& row = rows[static_cast<std::size_t>(PickIndex(rows.size()))];
    reel = row ? row->symbol : 0;
  }
  return reels;
}

bool SlotOutcome::IsSymbolAvailable(const SlotSymbolData& data) const {
  if (data.is_default) return true;
  if (data.event_key.empty()) return false;
  return activeEventIDs_.count(data.event_key) > 0;
}

int SlotOutcome::PickIndex(std::size_t count) { return random_.Range(0, static_cast<int>(count)); }

template <class Keep>
std::size_t SlotOutcome::CountIf(const SymbolList& list, Keep keep) {
  std::size_t n = 0;
  for (const SlotSymbolData* row : list)
    if (keep(*row)) ++n;
  return n;
}

template <class Keep>
const SlotSymbolData* SlotOutcome::NthIf(const SymbolList& list, std::size_t n, Keep keep) {
  for (const SlotSymbolData* row : list) {
    if (!keep(*row)) continue;
    if (n == 0) return row;
    --n;
  }
  return nullptr;
}

template <class Keep>
const SlotSymbolData* SlotOutcome::PickIf(const SymbolList& list, Keep keep) {
  const std::size_t count = CountIf(list, keep);
  if (count == 0) return nullptr;
  return NthIf(list, static_cast<std::size_t>(PickIndex(count)), keep);
}
