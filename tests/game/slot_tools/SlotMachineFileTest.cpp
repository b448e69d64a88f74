// The machine file: what it builds, and its refusals, each naming the member.
#include "game/slot/kestrom/JackPot.h"
#include "game/slot/kestrom/LineBehavior.h"
#include "game/slot/kestrom/RayCaster.h"
#include "tests/game/slot_tools/SlotToolsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kestrom::SlotMachineFile;
using Kestrom::SlotMachineFileError;

class SlotMachineFileTest : public slot_tools_test::SlotToolsTest {};

TEST_F(SlotMachineFileTest, BuildsTheDescribedMachine) {
  Kestrom::SlotController& s = Machine(R"({"icons": 4, "wild": 3, "scatter": 2, "useWildInFirstPosition": true,
      "reels": [{"rows": 2, "strip": [0, 1]}, {"strip": [3, 2, 1]}],
      "payTable": [{"line": [0, -1], "pay": 2, "freeSpins": 1, "payMult": 3}],
      "scatterPays": [{"count": 2, "pay": 5}], "jackpots": [{"name": "Mini", "symbol": 1, "count": 2, "start": 9}],
      "lines": [[1, 2]], "wildSubstitute": [0]})");
  ASSERT_EQ(s.slotIcons.size(), 4u);
  EXPECT_TRUE(s.slotIcons[0]->useWildSubstitute);
  EXPECT_FALSE(s.slotIcons[1]->useWildSubstitute);
  EXPECT_TRUE(s.useWild && s.useScatter && s.useWildInFirstPosition);
  EXPECT_EQ(s.wild_id, 3);
  EXPECT_EQ(Reel(0).rayCasters.size(), 2u);
  EXPECT_EQ(Reel(1).rayCasters.size(), 3u);
  EXPECT_EQ(*Reel(1).symbOrder, (std::vector<int>{3, 2, 1}));
  ASSERT_EQ(s.payTable.size(), 1u);
  EXPECT_EQ(s.payTable[0].payMult, 3);
  EXPECT_EQ(s.scatterPayTable[0].scattersCount, 2);
  auto* jp = s.GetGameObject().GetComponentInChildren<Kestrom::JackPot>();
  ASSERT_NE(jp, nullptr);
  EXPECT_EQ(jp->startAmount, 9);
  auto* line = s.GetGameObject().GetComponentInChildren<Kestrom::LineBehavior>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->rayCasters[1].TryGet(), Reel(1).rayCasters[2].TryGet());
}

TEST(SlotMachineFileRefusals, NameWhatIsWrong) {
  const struct {
    std::string text, message;
  } cases[] = {
      {"[", "not JSON"},
      {R"({"reels": []})", "\"icons\" is missing"},
      {R"({"icons": 2, "reels": [], "colour": 1})", "has an unknown member \"colour\""},
      {R"({"icons": 0, "reels": []})", "icons is 0, not from 1 to 1000"},
      {R"({"icons": 2, "wild": 2, "reels": []})", "wild is 2, not from -1 to 1"},
      {R"({"icons": 2, "reels": []})", "reels has 0 reels, not 1 to 5"},
      {R"({"icons": 2, "reels": [{"strip": [0, 2]}]})", "reels[0].strip[1] is 2, not from 0 to 1"},
      {R"({"icons": 2, "reels": [{"strip": [0], "rows": 0}]})", "reels[0].rows is 0, not from 1 to 10"},
      {R"({"icons": 2, "reels": [{"strip": []}]})", "reels[0].strip has 0 icons, not 1 to 100000"},
      {R"({"icons": 2, "reels": [{"strip": [0]}], "payTable": [{"line": [0, 0]}]})",
       "payTable[0].line has 2 entries, not 1 to 1 (one per reel)"},
      {R"({"icons": 2, "reels": [{"strip": [0]}], "payTable": [{"line": [0], "pay": -1}]})",
       "payTable[0].pay is -1, not from 0 to 2147483647"},
      {R"({"icons": 2, "reels": [{"strip": [0]}], "jackpots": [{"symbol": 0}]})", "jackpots[0].name is not a name"},
      {R"({"icons": 2, "reels": [{"strip": [0]}], "lines": [[3]]})", "lines[0][0] is 3, not from 0 to 2"},
      {R"({"icons": 2, "reels": [{"strip": [0]}], "lines": [[0, 0]]})", "lines[0] has 2 rows, not one per reel (1)"},
      {R"({"icons": 2, "reels": [{"strip": [0.5]}]})", "reels[0].strip[0] is 0.5, not a whole number"},
  };
  for (const auto& c : cases) {
    try {
      SlotMachineFile::Parse(c.text);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const SlotMachineFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(SlotMachineFileRefusals, WithStripsKeepsTheRest) {
  const SlotMachineFile f = SlotMachineFile::Parse(R"({"icons": 2, "reels": [{"rows": 1, "strip": [0]}], "wild": 1})");
  const SlotMachineFile back = SlotMachineFile::Parse(f.WithStrips({{0, 1, 1}}));
  EXPECT_EQ(back.reels[0].strip, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(back.reels[0].rows, 1);
  EXPECT_EQ(back.wild, 1);
}

}  // namespace
