#pragma once
// A slot machine built by the machine builder over a small symbol table, on the manual clock.
#include "engine/core/GameObject.h"
#include "game/data/SlotSymbolData.h"
#include "game/slot/kestrom/SlotController.h"
#include "game/slot/kestrom/SlotControls.h"
#include "game/slot/kestrom/SlotGroupBehavior.h"
#include "game/slot/kestrom/SlotMachineBuilder.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace slot_machine_test {

using GameData::SlotSymbolData;

// (index, symbol) rows, installed as the running engine's symbol table.
inline GameData::SlotSymbolData::List InstallRows(const std::vector<std::pair<int, int>>& indexSymbol) {
  auto list = std::make_shared<SlotSymbolData::List>();
  for (auto [index, symbol] : indexSymbol) {
    auto row = std::make_shared<SlotSymbolData>();
    row->index = index;
    row->symbol = symbol;
    list->push_back(row);
  }
  SlotSymbolData::Install(SlotSymbolData::LoadResult{list, nullptr}, true);
  return *list;
}

class SlotMachineTest : public testing_support::EngineTest {
 protected:
  // Symbols 10, 20, ... in index order unless rows are given; the machine starts on the next frame.
  Kestrom::SlotController& Make(std::vector<std::vector<int>> strips, int symbols = 6, bool start = true) {
    std::vector<std::pair<int, int>> rows;
    for (int i = 0; i < symbols; ++i) rows.emplace_back(i + 1, (i + 1) * 10);
    return MakeWith(InstallRows(rows), std::move(strips), start);
  }
  Kestrom::SlotController& MakeWith(const SlotSymbolData::List& rows, std::vector<std::vector<int>> strips,
                                    bool start = true) {
    Kestrom::SlotMachineBuilder::Settings settings;
    settings.reelCount = static_cast<int>(strips.size());
    settings.strips = std::move(strips);
    slot = &Kestrom::SlotMachineBuilder::Build(rows, settings);
    slot->mainRotateTime = 0.5f;
    if (start) Frames(2);
    return *slot;
  }
  Kestrom::SlotGroupBehavior& Reel(int i) const { return *slot->slotGroupsBeh[static_cast<size_t>(i)]; }
  Kestrom::SlotControls& Controls() const { return *slot->controls; }
  // Runs frames until the spin's lose show has ended the spin (ReelsSpin false).
  bool RunSpin(double limit = 10) {
    return RunUntil([this] { return !slot->ReelsSpin; }, limit);
  }

  Kestrom::SlotController* slot = nullptr;
};

}  // namespace slot_machine_test
