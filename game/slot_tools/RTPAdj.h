#pragma once
// The return-to-player adjuster on a slot machine's object. When it is active and enabled the
// controller asks it for the stop positions of every spin without a forced result, and it answers
// by its mode with a fresh copy of a precomputed window of that kind, drawn uniformly with
// replacement: a win, a scatter win, a jackpot win, a loss, or (AUTO) a win while the reported
// payout is below payOut and a loss otherwise. FULLRANDOM, and a kind without windows, answer with
// the controller's own positions.
//
// The windows are read once, when it starts, from the four window files of the RTPCalc on the same
// object; without an active, enabled calculator then, it stays passive for its whole life. A
// missing loss or win file logs "pCalc.loosesJson failed" / "pCalc.winsJson failed"; missing
// scatter and jackpot files are silent; a file that is not a window list logs its name and what is
// wrong and leaves that list empty. It listens to the controller's EndCalcPayoutEvent for the
// payout (lastPayOut) until it is destroyed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/slot/kestrom/IPositionAdjuster.h"
#include "game/slot_tools/SlotPosition.h"
#include "game/slot_tools/SlotWinPosition.h"

#include <vector>

namespace Kestrom {

class SlotController;

class RTPAdj : public eng::Component, public IPositionAdjuster {
 public:
  enum class ADJUSTMODE { FULLRANDOM = 0, SCATTERWINS = 1, WINS = 2, LOSSES = 3, JPWINS = 4, AUTO = 5 };

  ADJUSTMODE adjMode = ADJUSTMODE::FULLRANDOM;
  // Target payout percent of AUTO.
  float payOut = 80;
  std::vector<SlotWinPosition> winSlotWindows;
  std::vector<SlotWinPosition> winScatterSlotWindows;
  std::vector<SlotWinPosition> winJPSlotWindows;
  std::vector<SlotPosition> looseSlotWindows;
  // The payout percent the controller reported last.
  float lastPayOut = 0;
  // The positions the controller gave last.
  std::vector<int> fromController;

  bool AdjusterActive() const override { return IsActiveAndEnabled(); }
  std::vector<int> GetNextPositions(const std::vector<int>& fromController_) override;

  std::vector<int> GetWinReelsPositions() const { return Pick(winSlotWindows); }
  std::vector<int> GetLooseReelsPositions() const { return Pick(looseSlotWindows); }
  std::vector<int> GetScatterWinReelsPositions() const { return Pick(winScatterSlotWindows); }
  std::vector<int> GetJPWinReelsPositions() const { return Pick(winJPSlotWindows); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  template <class R>
  std::vector<int> Pick(const std::vector<R>& list) const;

  eng::Ref<SlotController> controller_;
  int payoutListener_ = 0;
};

}  // namespace Kestrom
