#pragma once
// Builds a slot machine from a symbol table: one icon per row in ascending `index` (stable), with
// the sprite "Slot_{symbol:D2}"; the reels (30 tiles, three probes each, turning down) with their
// strips; the controls, a package player (saveData off) and a win controller. The settings checks
// run on the built parts. The machine sets itself up when its components start (next frame).
//
// A machine file (SlotMachineFile) builds the same machine from its own icons (sprites
// "Icon_{index}"), strips and rows, with its pay table, scatter pays, wild and scatter, a JackPot
// per jackpot and a LineBehavior per line ("Line{n}", through the given row of each reel).
#include "engine/core/Transform.h"
#include "game/data/SlotSymbolData.h"
#include "game/slot/kestrom/SlotIcon.h"

#include <string>
#include <vector>

namespace Kestrom {

class SlotController;
class SlotMachineFile;

class SlotMachineBuilder {
 public:
  static constexpr int kTiles = 30;
  static constexpr int kRows = 3;

  struct Settings {
    std::string name = "SlotMachine";
    int reelCount = 3;
    // One strip of icon indices per reel; a reel without one gets every icon once, in order.
    std::vector<std::vector<int>> strips;
    // Window rows of each reel; a reel without an entry gets kRows.
    std::vector<int> rows;
    // Distance between reel centres along x.
    float reelSpacing = 4.f;
    eng::Transform* parent = nullptr;
  };

  static SlotController& Build(const GameData::SlotSymbolData::List& rows, const Settings& settings);
  static SlotController& Build(const GameData::SlotSymbolData::List& rows) { return Build(rows, Settings{}); }
  // The file's strips and rows replace those of the settings.
  static SlotController& Build(const SlotMachineFile& file, const Settings& settings);

 private:
  static SlotController& Assemble(SlotIconArray icons, const Settings& settings);
};

}  // namespace Kestrom
