#pragma once
// A slot machine described in a JSON file, for the tools that build a machine without the symbol
// table:
//
//   {"icons": 4, "wild": -1, "scatter": 3, "useWildInFirstPosition": false,
//    "reels": [{"rows": 3, "strip": [0, 1, 2, 3]}, ...],
//    "payTable": [{"line": [0, 0, -1], "pay": 2, "freeSpins": 0, "payMult": 1}, ...],
//    "scatterPays": [{"count": 3, "pay": 5, "freeSpins": 2, "payMult": 1, "freeSpinsMult": 1}],
//    "jackpots": [{"name": "Mini", "symbol": -1, "count": 7, "start": 100}],
//    "lines": [[1, 1, 1]], "wildSubstitute": [0, 1]}
//
// Icons are indices 0 to icons - 1; wild and scatter -1 mean none, a jackpot symbol of -1 any
// icon, a pay-line entry of -1 any icon. "lines" gives the window row of each reel (row 0 lowest)
// per line; "wildSubstitute" the icons the wild may stand for (all without it). Everything but
// "icons" and "reels" may be left out. Anything else is refused: Parse throws
// SlotMachineFileError whose message names the member and what is wrong with it.
#include "game/slot/kestrom/PayLine.h"
#include "game/slot/kestrom/ScatterPay.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kestrom {

class SlotMachineFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SlotMachineFile {
 public:
  static constexpr int kMaxIcons = 1000;
  static constexpr int kMaxRows = 10;
  static constexpr int kMaxStrip = 100000;
  // How deep lists and objects nest in a machine file (the file, "reels", a reel, its "strip");
  // anything deeper is refused while parsing.
  static constexpr int kMaxNesting = 4;
  // The largest file Read takes; a larger one, or one that is no regular file, is refused unread.
  static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

  struct Reel {
    int rows = 3;
    std::vector<int> strip;
  };
  struct Jackpot {
    std::string name;
    int symbol = -1;
    int count = 7;
    int64_t start = 0;
  };

  int icons = 0;
  int wild = -1;
  int scatter = -1;
  bool useWildInFirstPosition = false;
  std::vector<Reel> reels;
  std::vector<PayLine> payTable;
  std::vector<ScatterPay> scatterPays;
  std::vector<Jackpot> jackpots;
  // Empty when the file gives none.
  std::vector<std::vector<int>> lines;
  std::optional<std::vector<int>> wildSubstitute;
  // The file as read, members in their order (for writing it back with other strips).
  nlohmann::ordered_json document;

  static SlotMachineFile Parse(const std::string& text);
  // Throws SlotMachineFileError "<path>: <what is wrong>", also when the file cannot be read.
  static SlotMachineFile Read(const std::filesystem::path& path);
  // The document with each reel's strip replaced by the given one.
  std::string WithStrips(const std::vector<std::vector<int>>& strips) const;
};

}  // namespace Kestrom
