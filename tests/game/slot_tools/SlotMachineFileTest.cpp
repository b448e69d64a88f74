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

// Adds nothing to the shared fixture and only gives these tests their own suite name. The refusal
// tests further down use no fixture, because parsing and reading need no built machine.
class SlotMachineFileTest : public slot_tools_test::SlotToolsTest {};

TEST_F(SlotMachineFileTest, BuildsTheDescribedMachine) {
  // Small on purpose, with values that differ where a mix-up could hide: the first reel names its
  // rows and the second leaves them out, and the two strips have different lengths.
  Kestrom::SlotController& s = Machine(R"({"icons": 4, "wild": 3, "scatter": 2, "useWildInFirstPosition": true,
      "reels": [{"rows": 2, "strip": [0, 1]}, {"strip": [3, 2, 1]}],
      "payTable": [{"line": [0, -1], "pay": 2, "freeSpins": 1, "payMult": 3}],
      "scatterPays": [{"count": 2, "pay": 5}], "jackpots": [{"name": "Mini", "symbol": 1, "count": 2, "start": 9}],
      "lines": [[1, 2]], "wildSubstitute": [0]})");
  ASSERT_EQ(s.slotIcons.size(), 4u);
  // The list holds icon ids, so [0] sets the flag on icon 0 and leaves icon 1 without it.
  EXPECT_TRUE(s.slotIcons[0]->useWildSubstitute);
  EXPECT_FALSE(s.slotIcons[1]->useWildSubstitute);
  EXPECT_TRUE(s.useWild && s.useScatter && s.useWildInFirstPosition);
  EXPECT_EQ(s.wild_id, 3);
  // One ray caster is made per visible row. The second reel gives no rows and gets the default of
  // three.
  EXPECT_EQ(Reel(0).rayCasters.size(), 2u);
  EXPECT_EQ(Reel(1).rayCasters.size(), 3u);
  // The strip 3, 2, 1 falls, so a builder that sorted or reversed it would be noticed.
  EXPECT_EQ(*Reel(1).symbOrder, (std::vector<int>{3, 2, 1}));
  ASSERT_EQ(s.payTable.size(), 1u);
  EXPECT_EQ(s.payTable[0].payMult, 3);
  EXPECT_EQ(s.scatterPayTable[0].scattersCount, 2);
  auto* jp = s.GetGameObject().GetComponentInChildren<Kestrom::JackPot>();
  ASSERT_NE(jp, nullptr);
  EXPECT_EQ(jp->startAmount, 9);
  auto* line = s.GetGameObject().GetComponentInChildren<Kestrom::LineBehavior>();
  ASSERT_NE(line, nullptr);
  // The line is [1, 2], one row index per reel counted from 0, so its second entry has to be the
  // third caster of reel 1. The pointers are compared, so it must be that same object and not a
  // copy.
  EXPECT_EQ(line->rayCasters[1].TryGet(), Reel(1).rayCasters[2].TryGet());
}

// n objects nested in one another, each the only member "a" of the one around it.
std::string Nested(int n) {
  // Built in a loop, so a great depth costs no recursion here. Nested(2) gives {"a": {"a": 1}}.
  std::string text;
  for (int i = 0; i < n; ++i) text += R"({"a": )";
  text += "1";
  text += std::string(static_cast<size_t>(n), '}');
  return text;
}

// A list of n ones.
std::string Ones(int n) {
  std::string text = "[1";
  // Starts at 1 because the first one is already in the text; Ones(3) gives [1, 1, 1].
  for (int i = 1; i < n; ++i) text += ", 1";
  return text + "]";
}

TEST(SlotMachineFileRefusals, NameWhatIsWrong) {
  // The message is a fragment that has to occur in the error, not the whole text, so wording
  // around it may change without breaking a case.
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
      // Nesting no machine file needs, refused while parsing (quoting it must not recurse).
      {R"({"icons": )" + std::string(20000, '[') + std::string(20000, ']') + "}",
       "icons[0][0][0] nests lists and objects deeper than a machine file does (4 levels)"},
      {R"({"icons": 2, "reels": [{"strip": [0], "rows": )" + Nested(200000) + "}]}",
       "reels[0].rows.a nests lists and objects deeper than a machine file does"},
      {R"({"icons": 2, "reels": [{"strip": [[0]]}]})", "reels[0].strip[0] nests lists and objects deeper"},
      {R"({"icons": 2, "reels": [{"strip": [0]}], "jackpots": [{"name": "M", "start": 1e400}]})",
       "jackpots[0].start is 1e400, a number beyond a double's range"},
      // Outside values quoted cut and escaped: one short line whatever they hold.
      {R"({"icons": 2, "reels": [], "\u001b[2J)" + std::string(10000, 'x') + R"(": 1})",
       "has an unknown member \"\\x1b[2Jxxx"},
      {R"({"icons": 2, "reels": [{"strip": [")" + std::string(10000, 'x') + "\\n\"]}]}", "reels[0].strip[0] is \"xxx"},
      {R"({"icons": {"a": )" + Ones(100000) + "}}", "icons is {\"a\": [1, 1, 1"},
      {R"({"icons": ")" + std::string(50000, 'x') + "\n", "not JSON ([json.exception.parse_error"},
  };
  // Every text has to be refused, and each refusal is held to the same three rules: it names the
  // problem, stays short and fits on one line.
  for (const auto& c : cases) {
    try {
      SlotMachineFile::Parse(c.text);
      // Reached only when Parse returns without throwing. The failure is recorded and the loop
      // goes on to the other cases; the text is cut because some inputs run to hundreds of
      // thousands of characters.
      ADD_FAILURE() << c.text.substr(0, 100) << " was taken";
    } catch (const SlotMachineFileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << message.substr(0, 300);
      // Some inputs carry tens of thousands of characters in a single value, so a message that
      // quoted one in full would go far past this limit.
      EXPECT_LT(message.size(), 400u) << message.substr(0, 300);
      // Neither a raw line break nor a raw escape character from the input may reach the message.
      // The case with the escape in a member name expects it spelled out as \x1b instead.
      EXPECT_EQ(message.find_first_of("\n\x1b"), std::string::npos) << message.substr(0, 300);
    }
  }
}

TEST(SlotMachineFileRefusals, ReadTakesOnlyARegularFileUpToItsBound) {
  // Both are character devices. /dev/zero never ends, so a plain read to the end would not return,
  // while /dev/null would look like an empty file; the refusal has to come from the kind of file,
  // not from its content.
  for (const char* path : {"/dev/zero", "/dev/null"}) {
    try {
      SlotMachineFile::Read(path);
      ADD_FAILURE() << path << " was taken";
    } catch (const SlotMachineFileError& e) {
      // Compared in full, unlike the parse errors above, so the path in quotes and the reason are
      // both fixed.
      EXPECT_EQ(std::string(e.what()), std::string("cannot read '") + path + "': it is not a regular file");
    }
  }
}

TEST(SlotMachineFileRefusals, WithStripsKeepsTheRest) {
  // One row differs from the default of three, so a value lost on the way to the new text would
  // show up below.
  const SlotMachineFile f = SlotMachineFile::Parse(R"({"icons": 2, "reels": [{"rows": 1, "strip": [0]}], "wild": 1})");
  // WithStrips returns text and takes one strip per reel. Parsing that text again also proves that
  // it is a valid machine file, and the new strip may be longer than the one it replaces.
  const SlotMachineFile back = SlotMachineFile::Parse(f.WithStrips({{0, 1, 1}}));
  EXPECT_EQ(back.reels[0].strip, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(back.reels[0].rows, 1);
  EXPECT_EQ(back.wild, 1);
}

}  // namespace
