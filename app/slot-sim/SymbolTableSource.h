#pragma once
// Where the simulator's symbol table comes from: a packed data file (deciphered with the content
// folder's data key) or a folder of sheet files, as `gamedata` takes them. The table is checked as
// `gamedata validate` checks it.
#include "game/data/SlotSymbolData.h"

#include <filesystem>
#include <memory>

namespace SlotSim {

class SymbolTableSource {
 public:
  using Rows = GameData::SlotSymbolData::List;

  // The SlotSymbolData rows of a data file or sheet folder. std::runtime_error naming the file and
  // the first problem when it cannot be read or its symbol table is not sound.
  static std::shared_ptr<const Rows> Load(const std::filesystem::path& dataFileOrFolder);
  // Coins paid per coin multiplier at the stage, by the game's balancing over the source's
  // Config table (as Balancing::GetCoinAmountFromMultiplier rates them); a source without a Config
  // sheet takes the game's own.
  static double CoinUnit(const std::filesystem::path& dataFileOrFolder, int stage);
  // The game's own sheets (the content folder's GameData folder).
  static std::filesystem::path ShippedSheets();
};

}  // namespace SlotSim
