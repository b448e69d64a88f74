#pragma once
// One row of the pay table: the required icon per reel (-1 any) over 5 entries, its pay and free
// spins, its multipliers and its event. Rows are edited in the scene and round-trip through JSON
// (the event stays out of it). The table operations clamp a row to the reel count, build its wild
// variants and compute its hit probability for the pay-table report.
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/SlotIcon.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kestrom {

class SlotController;

class PayLine {
 public:
  static constexpr int maxLength = 5;

  PayLine() : line(maxLength, -1) {}
  PayLine(std::vector<int> newLine, int pay_, int freeSpins_);
  // A row copied as the wild variants copy it: the 5-entry line, pay, free spins, pay multiplier
  // and event; the free-spin multiplier is 1 and both flags are false. (The ordinary C++ copy
  // copies every field.)
  static PayLine CopyOf(const PayLine& pLine);

  std::vector<int> line;
  int pay = 0;
  int freeSpins = 0;
  bool showEvent = false;
  std::shared_ptr<Notification<>> LineEvent;
  int payMult = 1;
  int freeSpinsMult = 1;
  bool useWildInFirstPosition = false;

  // The line as exactly 5 entries: the old ones where they exist, -1 for the rest.
  void RebuildLine();
  // RebuildLine, then every entry from workLength on becomes -1.
  void ClampLine(int workLength);
  bool IsEqual(const PayLine* pLine, int workLength) const;
  static bool ContainEqualLine(const std::vector<PayLine>& pList, const PayLine* pLine, int workLength);

  // Reel indices where a wild may stand in for this line's symbol.
  std::vector<int> GetPositionsForWild(int wild_id, const SlotController& sC) const;
  // The line's wild variants, in counter order; empty without a controller or without wilds.
  // Copies the controller's useWildInFirstPosition into this line.
  std::vector<PayLine> GetWildLines(const SlotController* sC);
  double GetProbability(const SlotController* sC) const;
  // Percent of the bet this line pays back.
  double GetPayOutProb(const SlotController* sC) const { return GetProbability(sC) * 100 * pay; }
  // Per entry up to length: "any", the icon's sprite name, or "failed"; none without a line.
  std::optional<std::vector<std::string>> Names(const SlotIconArray& sprites, int length) const;
};

void to_json(nlohmann::json& j, const PayLine& p);
void from_json(const nlohmann::json& j, PayLine& p);

}  // namespace Kestrom
