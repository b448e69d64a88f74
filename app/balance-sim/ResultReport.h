#pragma once
// The results of a run as text: an aligned table with a summary, or CSV (one header row, then one
// row per stage). Numbers are written in their shortest exact form, "." as the decimal point.
#include "app/balance-sim/SimulationResult.h"

#include <string>
#include <vector>

namespace BalancingTool {

class ResultReport {
 public:
  // The column names, in order.
  static const std::vector<std::string>& Columns();
  // One stage's cells, in column order.
  static std::vector<std::string> Cells(const StageResult& stage);
  static std::string Table(const SimulationResult& result);
  static std::string Csv(const SimulationResult& result);
  static std::string Number(float value);
};

}  // namespace BalancingTool
