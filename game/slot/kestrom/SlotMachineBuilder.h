#pragma once
// Builds a slot machine from a symbol table: one icon per row in ascending `index` (stable), with
// the sprite "Slot_{symbol:D2}"; the reels (30 tiles, three probes each, turning down) with their
// strips; the controls, a package player (saveData off) and a win controller. The settings checks
// run on the built parts. The machine sets itself up when its components start (next frame).
#include "engine/core/Transform.h"
#include "game/data/SlotSymbolData.h"

#include <string>
#include <vector>

namespace Kestrom {

class SlotController;

class SlotMachineBuilder {
 public:
  static constexpr int kTiles = 30;
  static constexpr int kRows = 3;

  struct Settings {
    std::string name = "SlotMachine";
    int reelCount = 3;
    // One strip of icon indices per reel; a reel without one gets every icon once, in order.
    std::vector<std::vector<int>> strips;
    // Distance between reel centres along x.
    float reelSpacing = 4.f;
    eng::Transform* parent = nullptr;
  };

  static SlotController& Build(const GameData::SlotSymbolData::List& rows, const Settings& settings);
  static SlotController& Build(const GameData::SlotSymbolData::List& rows) { return Build(rows, Settings{}); }
};

}  // namespace Kestrom
