#pragma once
// The testers' keyboard harness for a slot machine's forced results, on the machine's own object:
// the digit keys 1 to 6 of the top row force the next spin's symbols (1: symbol 7 on every reel,
// 2: a random symbol of each reel's strip, 3: 0, 1, 2, ... by reel, 6: one random symbol common to
// every reel), clear the forced result (4) or log the reels (5). Keys pressed in the same frame run
// in that order. It logs in Korean, as the package's forcing does. Without a SlotController on its
// object it logs an error and its keys do nothing.
//
// Compiled only in testers' builds (QUILLFEN_CHEATS).
#if defined(QUILLFEN_CHEATS)
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace Kestrom {

class SlotController;

class ForcedResultExample : public eng::Component {
 public:
  eng::Ref<SlotController> slotController;

  void SetAllSymbolsSame(int symbolID);
  void SetRandomSymbolsSafe();
  void SetSequentialSymbols();
  void SetCommonSymbols();
  void SetCustomSymbols();
  void SetJackpotSymbols() { SetAllSymbolsSame(0); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Force(const std::vector<int>& ids);
};

}  // namespace Kestrom
#endif
