/*
 * Turns a finished run into text, either an aligned table with a summary or CSV. Both forms take
 * their heading from Columns and their rows from Cells, so a new figure has to be added to the two
 * lists at the same position, or values end up under the wrong name. Number gives the float cells
 * and the float totals one common format. Nothing is simulated or summed here.
 */
#include "app/balance-sim/ResultReport.h"

#include "engine/time/NumberFormat.h"

#include <algorithm>

namespace BalancingTool {

const std::vector<std::string>& ResultReport::Columns() {
  static const std::vector<std::string> columns = {"stage",
                                                   "stageBaseHp",
                                                   "finalFloorHp",
                                                   "earnedCoins",
                                                   "totalCoins",
                                                   "cardLevels",
                                                   "totalCardUpgrades",
                                                   "cardUpgradesThisStage",
                                                   "unlimitedUpgrades",
                                                   "unlimitedThisStage",
                                                   "attack",
                                                   "nextUpgradeCost",
                                                   "nextCardUpgradeCost",
                                                   "nextUnlimitedUpgradeCost"};
  return columns;
}

std::string ResultReport::Number(float value) { return eng::FormatNumber(value, "G"); }

std::vector<std::string> ResultReport::Cells(const StageResult& s) {
  std::string levels;
  // Levels 3, 1 and 0 become "3/1/0". The slash keeps the list in one CSV cell, where a comma
  // would split it.
  for (size_t i = 0; i < s.cardLevels.size(); ++i) {
    if (i) levels += '/';
    levels += std::to_string(s.cardLevels[i]);
  }
  // With no cards the cell would be blank and leave a gap in the table, so a dash stands in.
  if (levels.empty()) levels.push_back('-');
  return {std::to_string(s.stage),
          Number(s.stageBaseHp),
          Number(s.finalFloorHp),
          Number(s.earnedCoins),
          Number(s.totalCoins),
          levels,
          std::to_string(s.totalCardUpgrades),
          std::to_string(s.cardUpgradesThisStage),
          std::to_string(s.unlimitedUpgrades),
          std::to_string(s.unlimitedThisStage),
          Number(s.attack),
          Number(s.nextUpgradeCost),
          Number(s.nextCardUpgradeCost),
          Number(s.nextUnlimitedUpgradeCost)};
}

std::string ResultReport::Table(const SimulationResult& result) {
  std::vector<std::vector<std::string>> rows;
  rows.push_back(Columns());
  for (const StageResult& stage : result.stageResults) rows.push_back(Cells(stage));
  // The heading is already the first of the rows, so a column ends up at least as wide as its
  // name. The vector is sized from Columns, and a row with more cells than that would index past
  // its end.
  std::vector<size_t> widths(Columns().size(), 0);
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c) line += "  ";
      // Pads on the left, so that figures line up at their right edge: "250" under "stageBaseHp"
      // (11 characters) gets 8 spaces. The unsigned subtraction cannot wrap, because the width is
      // the maximum over these same cells.
      line += std::string(widths[c] - row[c].size(), ' ') + row[c];
    }
    out += line + "\n";
  }
  out += "\n";
  out += "stages simulated:   " + std::to_string(result.totalStages) + "\n";
  out += "total upgrades:     " + std::to_string(result.totalUpgrades) + "\n";
  out += "final attack:       " + Number(result.finalAttack) + "\n";
  out += "remaining coins:    " + Number(result.remainingCoins) + "\n";
  out += "total earned coins: " + Number(result.totalEarnedCoins) + "\n";
  return out;
}

std::string ResultReport::Csv(const SimulationResult& result) {
  // Cells are joined without quoting, which holds only as long as no cell contains a comma, a
  // quote or a line break.
  auto join = [](const std::vector<std::string>& cells) {
    std::string line;
    for (size_t c = 0; c < cells.size(); ++c) line += (c ? "," : "") + cells[c];
    return line + "\n";
  };
  std::string out = join(Columns());
  for (const StageResult& stage : result.stageResults) out += join(Cells(stage));
  return out;
}

}  // namespace BalancingTool
