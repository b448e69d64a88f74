#pragma once
// The Lucky slot's payouts, spun many times on the game's own code: each spin takes the outcome
// decision (no onboarding, no fixed values), forces it onto the machine's strips as the machine
// does (refused when an ID has no icon or its icon is not on the reel's strip: the reels then stop
// at random positions), reads the middle row back and pays it with the slot manager's rules
// (SlotPayout): dice, shields (before the cap: extra shields become dice one for one), coin
// multipliers, event items (as while a mini game runs), the first raid of a result.
#include "game/core/E_SlotEvent.h"
#include "game/data/SlotSymbolData.h"
#include "game/slot/ISlotRandom.h"
#include "game/slot/SlotOutcome.h"
#include "game/slot/SlotPayout.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace SlotSim {

// The machine as the stage builds it: icons in ascending `index`, three strips of every default
// symbol's icon, the active events' symbols appended.
class PayoutMachine {
 public:
  PayoutMachine(std::shared_ptr<const GameData::SlotSymbolData::List> rows, const std::set<std::string>& activeEvents);

  const GameData::SlotSymbolData::List& Rows() const { return *rows_; }
  // The icon of a virtual symbol ID, -1 without one.
  int IconOf(int symbol) const;
  int SymbolOf(int icon) const { return iconToSymbol_[static_cast<size_t>(icon)]; }
  size_t IconCount() const { return iconToSymbol_.size(); }
  const std::vector<int>& Strip(int reel) const { return strips_[static_cast<size_t>(reel)]; }
  // Where the icon stands on the reel's strip, -1 when it is not on it.
  int StripPosition(int reel, int icon) const;
  // The stop that puts the symbol in the middle row ((position - 1) mod n), -1 when the forcing
  // refuses it; and the symbol the middle row shows at a stop (strip[(stop + 1) mod n]).
  int ForcedStop(int reel, int symbol) const {
    const int icon = IconOf(symbol);
    return icon < 0 ? -1 : forcedStop_[static_cast<size_t>(reel)][static_cast<size_t>(icon)];
  }
  int MiddleSymbolAt(int reel, int stop) const {
    return middleAt_[static_cast<size_t>(reel)][static_cast<size_t>(stop)];
  }
  const SlotPayout::RowIndex& Index() const { return index_; }

 private:
  std::shared_ptr<const GameData::SlotSymbolData::List> rows_;
  std::vector<int> symbolToIcon_;
  std::map<int, int> bigSymbolToIcon_;
  std::vector<int> iconToSymbol_;
  std::array<std::vector<int>, 3> strips_;
  std::array<std::vector<int>, 3> positionOfIcon_;
  std::array<std::vector<int>, 3> forcedStop_;
  std::array<std::vector<int>, 3> middleAt_;
  SlotPayout::RowIndex index_;
};

// What one spin paid.
struct SpinPayout {
  E_SlotEvent kind = E_SlotEvent::One;
  int dice = 0, shields = 0, coinMultipliers = 0, eventItems = 0;
  bool attack = false, steal = false, allMatch = false, nothing = false, refused = false;
};

struct PayoutResult {
  long long spins = 0;
  double seconds = 0;
  int threads = 1;
  int multiplier = 1;
  double coinUnit = 0;  // coins per coin multiplier at the simulated stage
  std::map<E_SlotEvent, long long> kinds;
  // Sums and sums of squares per spin.
  double dice = 0, dice2 = 0, shields = 0, shields2 = 0, coinMultipliers = 0, coinMultipliers2 = 0, eventItems = 0,
         eventItems2 = 0, staked = 0, staked2 = 0;
  long long attack = 0, steal = 0, allMatch = 0, nothing = 0, refused = 0;

  void Add(const SpinPayout& spin);
  // Add without counting the kind (the caller counts kinds itself).
  void AddSums(const SpinPayout& spin);
  void Merge(const PayoutResult& other);
  double Mean(double sum) const { return spins ? sum / static_cast<double>(spins) : 0.0; }
  // Standard error of the mean of a per-spin quantity from its sums.
  double StdErr(double sum, double sum2) const;
  double Rate(long long count) const { return spins ? static_cast<double>(count) / static_cast<double>(spins) : 0.0; }
  double KindShare(E_SlotEvent kind) const;
  // 100 x (dice + shields paid) / dice staked (each roll stakes `multiplier` dice).
  double RtpPercent() const;
  double RtpStdErr() const;
};

// What every forced result pays on a machine at a multiplier, worked out once by the simulator's
// own forcing, read-back and payout rules, looked up by the decided IDs' icons. Kept only for
// machines of up to kMaxIcons icons; a result the forcing refuses is not in it.
class PayoutTable {
 public:
  static constexpr int kMaxIcons = 32;
  PayoutTable(const PayoutMachine& machine, int multiplier);
  // The pay of the decided IDs (its kind unset), null when they are not in the table.
  const SpinPayout* Find(const SlotOutcome::Reels& decided) const;

 private:
  const PayoutMachine& machine_;
  size_t icons_ = 0;
  std::vector<SpinPayout> pay_;  // by icon (reel 1 * icons + reel 2) * icons + reel 3
};

class PayoutSimulator {
 public:
  // One spin: decide, force, read back, pay. `events` is scratch space (kept for its capacity).
  // Over the random interface or, inline, the concrete generator the runs use. With a table of
  // this machine and multiplier, a forced result's pay is looked up instead of worked out again.
  template <class Random>
  static SpinPayout Spin(BasicSlotOutcome<Random>& outcome, Random& random, const PayoutMachine& machine,
                         int multiplier, std::vector<SlotPayout::SlotEvent>& events,
                         const PayoutTable* table = nullptr);
  // The decided IDs forced onto the machine (random stops when refused), read back and paid.
  static SpinPayout ForceAndPay(const SlotOutcome::Reels& decided, ISlotRandom& random, const PayoutMachine& machine,
                                int multiplier, std::vector<SlotPayout::SlotEvent>& events);
  // `spins` spins over `threads` threads (each its own generator, seeded from `seed` and its
  // number): one seed and thread count give one result.
  static PayoutResult Run(std::shared_ptr<const GameData::SlotSymbolData::List> rows,
                          const std::set<std::string>& activeEvents, long long spins, uint32_t seed, int threads,
                          int multiplier);
};

}  // namespace SlotSim
