#pragma once
// Small symbol tables and a scripted random source for the Lucky slot outcome's tests.
#include "game/data/SlotSymbolData.h"
#include "game/slot/ISlotRandom.h"
#include "game/slot/SlotOutcome.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace slot_outcome_test {

using GameData::SlotSymbolData;
using Reels = SlotOutcome::Reels;

// One symbol row. Without an event key the row is a default symbol.
struct Symbol {
  int symbol;
  E_SlotEventType type = E_SlotEventType::Coin_1;
  bool jackpotOnly = false;
  std::string eventKey;
  bool isDefault = eventKey.empty();
};

inline std::shared_ptr<SlotSymbolData> MakeRow(const Symbol& s, int index) {
  auto row = std::make_shared<SlotSymbolData>();
  row->index = index;
  row->symbol = s.symbol;
  row->evnet_type = s.type;
  row->jackpot_only = s.jackpotOnly;
  row->is_default = s.isDefault;
  row->event_key = s.eventKey;
  return row;
}

inline std::shared_ptr<const SlotOutcome::Rows> MakeRows(const std::vector<Symbol>& symbols) {
  auto rows = std::make_shared<SlotOutcome::Rows>();
  int index = 0;
  for (const Symbol& s : symbols) rows->push_back(MakeRow(s, ++index));
  return rows;
}

// Hands out the draws it was given, in order, and records the range of every integer draw. A draw
// outside its range or past the script fails the test.
class ScriptedRandom final : public ISlotRandom {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<int> ints, std::initializer_list<float> values = {})
      : ints_(ints), values_(values) {}

  void Ints(std::initializer_list<int> ints) { ints_.insert(ints_.end(), ints); }
  void Values(std::initializer_list<float> values) { values_.insert(values_.end(), values); }

  int Range(int min, int max) override {
    ranges.emplace_back(min, max);
    if (ints_.empty()) {
      ADD_FAILURE() << "an integer draw in [" << min << ", " << max << ") past the script";
      return min;
    }
    const int v = ints_.front();
    ints_.pop_front();
    if (v < min || v >= max) ADD_FAILURE() << "scripted draw " << v << " is outside [" << min << ", " << max << ")";
    return v;
  }
  float Value() override {
    ++valueDraws;
    if (values_.empty()) {
      ADD_FAILURE() << "a real draw past the script";
      return 0;
    }
    const float v = values_.front();
    values_.pop_front();
    return v;
  }

  // Every draw of the script was taken.
  bool Spent() const { return ints_.empty() && values_.empty(); }

  std::vector<std::pair<int, int>> ranges;
  int valueDraws = 0;

 private:
  std::deque<int> ints_;
  std::deque<float> values_;
};

}  // namespace slot_outcome_test
