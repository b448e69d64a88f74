// The manager's decision of a spin: the onboarding's fixed values, then the testers', then a random
// outcome over the engine's symbol table and the manager's active events.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/datafile/SheetFiles.h"
#include "game/slot/SlotManager.h"
#include "game/tutorial/OnboardingSequence.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>

namespace {

using GameData::SlotSymbolData;
using Reels = SlotOutcome::Reels;

// Five default symbols, 10 to 14, and symbol 15 that needs its event. The numbers start at 10 so
// that fixed values such as 1, 2, 3 can never be mistaken for a random outcome.
constexpr const char* kTable =
    "index:int\tsymbol:int\tevnet_type:Enum<E_SlotEventType>\tjackpot_only:bool\tis_default:bool\tevent_key:string\n"
    "1\t10\tAttack\tfalse\ttrue\t\n"
    "2\t11\tCoin_1\tfalse\ttrue\t\n"
    "3\t12\tDice\tfalse\ttrue\t\n"
    "4\t13\tShield\tfalse\ttrue\t\n"
    "5\t14\tCoin_5\ttrue\ttrue\t\n"
    "6\t15\tEvent\tfalse\tfalse\tEvent_EggDrop\n";

// Loads the text the way a sheet is loaded, under the table's own name. A second call replaces the
// rows, which the last test relies on.
void InstallTable(const char* text) {
  nlohmann::ordered_json sheets = nlohmann::ordered_json::object();
  sheets["SlotSymbolData"] = eng::SheetFiles::ParseSheet(text, "SlotSymbolData.tsv");
  SlotSymbolData::CommonLoad(sheets, true);
}

class SlotOutcomeManagerTest : public testing_support::EngineTest {
 protected:
  // Member initializers run before this body, so the manager is built before this table is
  // installed. That works because a draw reads the table at the time of the spin. The fixed seed
  // makes the random spins repeatable.
  SlotOutcomeManagerTest() {
    eng::Random::InitState(20240601u);
    InstallTable(kTable);
  }

  // A random outcome of the table above: only its available IDs.
  static bool IsRandomOutcome(const Reels& r) {
    // Rejects 15 as well, whose event is not active, and every fixed value used in these tests.
    for (int id : r)
      if (id < 10 || id > 14) return false;
    return true;
  }

  // Declared before the log, so messages from building the manager are not captured.
  SlotManager& slot = SlotManager::Build();
  testing_support::LogCapture log;
};

TEST_F(SlotOutcomeManagerTest, TheOnboardingTripleServesOneSpinAndTheTestersValuesWaitWhileItRuns) {
  OnboardingSequence::GetState().isActive = true;
  OnboardingSequence::GetState().fixedSlotValues = {4, 4, 4};
  slot.SetFixedSlotValues(1, 2, 3);

  EXPECT_EQ(slot.DecideSlotSymbols(), (Reels{4, 4, 4}));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "[SlotManager] Using onboarding slot values: [4, 4, 4]"));
  // Using the triple resets it to -1, which is why it serves a single spin.
  EXPECT_EQ(OnboardingSequence::GetFixedSlotValues(), (Reels{-1, -1, -1}));
  // An active onboarding with nothing left to give still holds back the testers' values, so these
  // spins are random.
  for (int spin = 0; spin < 20; ++spin) EXPECT_TRUE(IsRandomOutcome(slot.DecideSlotSymbols()));
  EXPECT_FALSE(log.Contains("Using cheat slot values"));

  OnboardingSequence::GetState().isActive = false;
  EXPECT_EQ(slot.DecideSlotSymbols(), (Reels{1, 2, 3}));
}

TEST_F(SlotOutcomeManagerTest, FixedValuesApplyOnlyWhenAllThreeAreSet) {
  struct Case {
    const char* name;
    bool onboardingActive;
    Reels onboarding;
    Reels testers;
    std::optional<Reels> expected;  // none: a random outcome
  };
  // Zero is a fixed value and a negative one is not. In the second case the onboarding's 9, 9, 9
  // is complete but inactive, so the testers' 2, 2, 7 wins.
  const Case cases[] = {
      {"onboarding partly fixed", true, {-1, 5, 5}, {1, 2, 3}, std::nullopt},
      {"testers fixed", false, {9, 9, 9}, {2, 2, 7}, Reels{2, 2, 7}},
      {"testers fixed to zeros", false, {-1, -1, -1}, {0, 0, 0}, Reels{0, 0, 0}},
      {"testers partly fixed", false, {-1, -1, -1}, {2, -1, 7}, std::nullopt},
      {"nothing fixed", false, {-1, -1, -1}, {-1, -1, -1}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnboardingSequence::GetState().isActive = c.onboardingActive;
    OnboardingSequence::GetState().fixedSlotValues = c.onboarding;
    slot.SetFixedSlotValues(c.testers[0], c.testers[1], c.testers[2]);
    log.lines.clear();
    // Ten spins show that the testers' values are not used up, unlike the onboarding's: the log
    // must hold ten lines, one for each spin.
    for (int spin = 0; spin < 10; ++spin) {
      const Reels r = slot.DecideSlotSymbols();
      if (c.expected)
        EXPECT_EQ(r, *c.expected);
      else
        EXPECT_TRUE(IsRandomOutcome(r)) << r[0] << ", " << r[1] << ", " << r[2];
    }
    EXPECT_EQ(log.Count("Using cheat slot values"), c.expected ? 10 : 0);
    EXPECT_FALSE(log.Contains("Using onboarding slot values"));
    // Values that were not used are left as they were.
    EXPECT_EQ(OnboardingSequence::GetFixedSlotValues(), c.onboarding);
    EXPECT_EQ(slot.GetFixedSlotValues(), c.testers);
  }
}

TEST_F(SlotOutcomeManagerTest, TestersValuesAreLoggedAndOutliveTheManager) {
  EXPECT_EQ(slot.GetFixedSlotValues(), (Reels{-1, -1, -1}));
  // One negative value is enough to unfix all three, and -5 works like -1. The values are still
  // stored exactly as given.
  const std::pair<Reels, const char*> cases[] = {
      {{1, 2, 3}, "[SlotManager] Slot fixed: [1, 2, 3]"},
      {{0, 0, 0}, "[SlotManager] Slot fixed: [0, 0, 0]"},
      {{-1, 2, 3}, "[SlotManager] Slot unfixed"},
      {{2, 2, -5}, "[SlotManager] Slot unfixed"},
  };
  for (const auto& [values, line] : cases) {
    log.lines.clear();
    slot.SetFixedSlotValues(values[0], values[1], values[2]);
    EXPECT_TRUE(log.Has(eng::LogLevel::Info, line)) << line;
    EXPECT_EQ(slot.GetFixedSlotValues(), values);
  }

  slot.SetFixedSlotValues(6, 7, 8);
  eng::Destroy(slot.GetGameObject());
  // Destruction takes effect with the frame; until then Instance could still return the old
  // manager.
  Frames(1);
  ASSERT_EQ(SlotManager::Instance(), nullptr);
  SlotManager& next = SlotManager::Build();
  // The new manager was given nothing, so the values are kept outside the instance.
  EXPECT_EQ(next.GetFixedSlotValues(), (Reels{6, 7, 8}));
  EXPECT_EQ(next.DecideSlotSymbols(), (Reels{6, 7, 8}));
}

TEST_F(SlotOutcomeManagerTest, TheDrawReadsTheCurrentTableAndTheManagersActiveEvents) {
  // The chances are sorted on the first draw, not when the manager is built.
  EXPECT_FALSE(slot.IsSlotChancesSorted());
  slot.GetRandomSlotEvent();
  EXPECT_TRUE(slot.IsSlotChancesSorted());

  const auto& rows = *SlotSymbolData::SlotSymbolDataList;
  const SlotSymbolData& eventRow = *rows.back();
  EXPECT_FALSE(slot.IsSymbolAvailable(eventRow));
  std::set<int> jackpots;
  // A jackpot has three equal symbols, so the first reel is enough. Over 200 draws the set gathers
  // the symbols that can come up.
  for (int spin = 0; spin < 200; ++spin) jackpots.insert(slot.GetRandomSlotReels(E_SlotEvent::Jackpot)[0]);
  EXPECT_EQ(jackpots.count(15), 0u);

  slot.activeEventIDs.insert("Event_EggDrop");
  EXPECT_TRUE(slot.IsSymbolAvailable(eventRow));
  // Goes on filling the same set. It held no 15 before, so one found now comes from the event just
  // activated.
  for (int spin = 0; spin < 200; ++spin) jackpots.insert(slot.GetRandomSlotReels(E_SlotEvent::Jackpot)[0]);
  EXPECT_EQ(jackpots.count(15), 1u);

  // A reloaded table replaces the rows the next spin draws from.
  InstallTable(
      "index:int\tsymbol:int\tevnet_type:Enum<E_SlotEventType>\tjackpot_only:bool\tis_default:bool\tevent_key:string\n"
      "1\t20\tDice\tfalse\ttrue\t\n");
  // With one row left, both a jackpot and a free draw can only give 20, so any older symbol would
  // show that stale rows were used.
  EXPECT_EQ(slot.GetRandomSlotReels(E_SlotEvent::Jackpot), (Reels{20, 20, 20}));
  EXPECT_EQ(slot.GenerateRandomReels(), (Reels{20, 20, 20}));
}

}  // namespace
