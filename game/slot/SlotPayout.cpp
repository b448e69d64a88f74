/*
 * Turns a row of symbol IDs into slot events and prices one symbol of a kind. Both BuildSymbolMap
 * overloads run the same template and differ only in how an ID becomes a row: a scan of the table,
 * or an index built once. Either lookup yields the first row of a symbol, so the events agree.
 * Events point at the table's rows, which must outlive them.
 */
#include "game/slot/SlotPayout.h"

#include <algorithm>

const GameData::SlotSymbolData* SlotPayout::FindRow(const GameData::SlotSymbolData::List& rows, int id) {
  for (const auto& row : rows)
    if (row && row->symbol == id) return row.get();
  return nullptr;
}

template <class Find>
void SlotPayout::BuildSymbolMapWith(std::span<const int> symbols, const Find& find, std::vector<SlotEvent>& out) {
  out.clear();
  if (symbols.empty()) return;
  // Also true for a single ID, which then gives an event with count 1 even for a jackpot-only row.
  const bool allEqual = std::all_of(symbols.begin(), symbols.end(), [&](int s) { return s == symbols[0]; });
  if (allEqual) {
    if (const GameData::SlotSymbolData* row = find(symbols[0])) out.push_back({row, static_cast<int>(symbols.size())});
    // Returns even when the shared ID has no row, leaving `out` empty.
    return;
  }
  for (int id : symbols) {
    const GameData::SlotSymbolData* row = find(id);
    if (!row || row->jackpot_only) continue;
    // Matched by row pointer: 5, 8, 5 gives the row of 5 with count 2, then the row of 8 with
    // count 1.
    auto it = std::find_if(out.begin(), out.end(), [row](const SlotEvent& e) { return e.row == row; });
    if (it == out.end())
      out.push_back({row, 1});
    else
      ++it->count;
  }
}

void SlotPayout::BuildSymbolMap(std::span<const int> symbols, const GameData::SlotSymbolData::List& rows,
                                std::vector<SlotEvent>& out) {
  BuildSymbolMapWith(
      symbols, [&rows](int id) { return FindRow(rows, id); }, out);
}

void SlotPayout::BuildSymbolMap(std::span<const int> symbols, const RowIndex& rows, std::vector<SlotEvent>& out) {
  BuildSymbolMapWith(
      symbols, [&rows](int id) { return rows.Find(id); }, out);
}

SlotPayout::RowIndex::RowIndex(const GameData::SlotSymbolData::List& rows) : rows_(&rows) {
  for (const auto& row : rows)
    if (row && row->symbol >= 0 && row->symbol < kSmall) {
      if (small_.size() <= static_cast<size_t>(row->symbol))
        small_.resize(static_cast<size_t>(row->symbol) + 1, nullptr);
      // A later row with the same symbol is ignored, as in FindRow.
      if (!small_[static_cast<size_t>(row->symbol)]) small_[static_cast<size_t>(row->symbol)] = row.get();
    }
}

const GameData::SlotSymbolData* SlotPayout::RowIndex::Find(int id) const {
  if (id >= 0 && id < kSmall)
    return static_cast<size_t>(id) < small_.size() ? small_[static_cast<size_t>(id)] : nullptr;
  // Negative IDs and those from 4096 up are not indexed but searched in the table, so the table
  // must outlive the index.
  return FindRow(*rows_, id);
}

long long SlotPayout::GetActualRewardAmount(E_SlotEventType eventType, int multiplier) {
  const long long m = multiplier;
  switch (eventType) {
    case E_SlotEventType::Shield:
    case E_SlotEventType::Dice:
      return 3 * m;
    case E_SlotEventType::Coin_1:
      return 75 * m;
    case E_SlotEventType::Coin_2:
      return 125 * m;
    case E_SlotEventType::Coin_3:
      return 150 * m;
    case E_SlotEventType::Coin_4:
      return 175 * m;
    case E_SlotEventType::Coin_5:
      return 200 * m;
    default:
      return m;
  }
}
