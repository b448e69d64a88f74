#pragma once
// The Lucky slot's scene manager. Until the slot machine plays here it stands in for it: showing
// the machine only logs, and a run pays nothing and hides the machine after RUN_SECONDS, which
// sets the stage back to Idle.
//
// The manager decides each spin's three virtual symbol IDs (reel 1 first) before the reels move:
// the onboarding's fixed values while it runs, else the testers' fixed values, else a random
// outcome (SlotOutcome) drawn from the engine's global random source over the symbol table and
// the event symbols on the reels.
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "game/core/SceneSingleton.h"
#include "game/slot/SlotOutcome.h"
#include "game/slot/SlotRandomGenerator.h"
#include "game/stage/ILuckySlot.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

class SlotManager : public SceneSingleton<SlotManager>, public ILuckySlot {
 public:
  static constexpr const char* NAME = "SlotManager";
  static constexpr double RUN_SECONDS = 1.0;

  void ShowLuckySlot() override;
  void RunLuckySlot() override;
  // Hides the machine and sets the stage manager's state to Idle (a cleared stage stays End).
  void HideSlotMachine();

  // The manager's object in the active scene.
  static SlotManager& Build();

  // The testers' fixed symbol IDs, one set for the running engine (kept across scene loads, never
  // saved); a negative value means not fixed.
  struct FixedSlotValues {
    explicit FixedSlotValues(eng::Engine&) {}
    int fixedSlot1Value = -1;
    int fixedSlot2Value = -1;
    int fixedSlot3Value = -1;
  };

  // The event keys whose symbols are on the machine's reels now.
  std::set<std::string> activeEventIDs;

  // The three symbol IDs of the next spin. While the onboarding runs: its fixed triple when all
  // three are set (consumed at once), else a random outcome; the testers' values are not read.
  // Otherwise the testers' triple when all three are set (kept for later spins), else a random
  // outcome.
  SlotOutcome::Reels DecideSlotSymbols();

  // The random outcome's steps over the current symbol table (see SlotOutcome).
  E_SlotEvent GetRandomSlotEvent();
  SlotOutcome::Reels GetRandomSlotReels(E_SlotEvent slotEvent);
  SlotOutcome::Reels GenerateJackpotReels(const SlotOutcome::SymbolList& allSymbols);
  SlotOutcome::Reels GenerateDoubleReels(const SlotOutcome::SymbolList& availableSymbols,
                                         const SlotOutcome::SymbolList& allSymbols);
  SlotOutcome::Reels GenerateOneMatchReels(const SlotOutcome::SymbolList& availableSymbols,
                                           const SlotOutcome::SymbolList& allSymbols);
  SlotOutcome::Reels GenerateRandomReels();
  bool IsSymbolAvailable(const GameData::SlotSymbolData& data) const;
  // Whether this manager has sorted its chance list (on its first draw).
  bool IsSlotChancesSorted() const { return outcome_.IsSlotChancesSorted(); }

  // Uniform random permutation in place, from the engine's global random source.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    SlotRandomGenerator random(eng::Random::Shared());
    SlotOutcome::Shuffle(std::span<T>(list), random);
  }

  // Sets the testers' fixed IDs (negative values too); logs whether the slot is now fixed.
  void SetFixedSlotValues(int slot1, int slot2, int slot3);
  // The testers' fixed IDs, reel 1 first.
  std::array<int, 3> GetFixedSlotValues() const;

 private:
  eng::Task<void> RunAsync();
  // The running engine's testers' values.
  static FixedSlotValues& TesterValues();
  // The outcome over the symbol table as it is now.
  SlotOutcome& Outcome();

  SlotRandomGenerator random_{eng::Random::Shared()};
  SlotOutcome outcome_{activeEventIDs, random_};
};
