/*
 * Covers the script language in two halves: plain tests give text to Parse or Load and look at the
 * commands or the ScriptError, and fixture tests pass parsed commands to Run and turn engine
 * frames until the run completes. A command that fails during a run does not throw into the frame
 * loop; the error is kept and thrown by Result, so tests wait for IsCompleted before they call it.
 * Scripts act on the game through the hooks in ScriptInput, which the tests fill with lambdas that
 * record their calls. Those lambdas and the small watcher components point at locals, so the
 * locals must outlive the run that uses them.
 */
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using app::ScriptCommand;
using app::ScriptError;
using app::ScriptRunner;

// A quoted path ends at its closing quote and what follows is the next argument, so blanks in
// object names do not split the path. Quotes are optional: Plain/Path parses without them.
TEST(ScriptRunnerParse, PathsWithBlanksAreQuoted) {
  const auto c = ScriptRunner::Parse(
      "tap \"Content/Dice Section/Dice1ButtonRow/DiceBtn_3\"\n"
      "type \"Content/StarCount Section/StarCountInputRow/InputField\" -4\n"
      "text \"A B/Title\"  치트 메뉴\nawait \"A B\" 2\nexpect Plain/Path\n",
      "t");
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].target, "Content/Dice Section/Dice1ButtonRow/DiceBtn_3");
  EXPECT_EQ(c[1].target, "Content/StarCount Section/StarCountInputRow/InputField");
  EXPECT_EQ(c[1].text, "-4");
  EXPECT_EQ(c[2].target, "A B/Title");
  // The two blanks between path and text are dropped, while the blank inside the text stays.
  EXPECT_EQ(c[2].text, "치트 메뉴");
  EXPECT_EQ(c[3].target, "A B");
  EXPECT_EQ(c[3].seconds, 2);
  EXPECT_EQ(c[4].target, "Plain/Path");
  // A quote left open is an error, and so is text after the closing quote of a command that takes
  // nothing but a path.
  for (const char* bad : {"tap \"A B\n", "tap \"A\" B\n", "type \"A B\n"})
    EXPECT_THROW(ScriptRunner::Parse(bad, "t"), ScriptError) << bad;
}

TEST(ScriptRunnerParse, RejectsBadLinesNamingThem) {
  for (const auto& [text, mentions] : std::vector<std::pair<std::string, std::string>>{
           {"wait\n", "play.txt:1"},
           {"# fine\n\nwait x\n", "play.txt:3"},
           {"frames -2\n", "frames"},
           {"tap\n", "tap"},
           {"back now\n", "no argument"},
           {"jump 3\n", "unknown command \"jump\""},
           {"repeat\n", "needs an argument"},
           {"repeat -1\nend\n", "repeat expects a count"},
           {"repeat 2\ntap A\nend\nend\n", "play.txt:4: \"end\" without a \"repeat\""},
           {"end 3\n", "takes no argument"},
           // The repeat left open is named by its own line, the innermost first.
           {"repeat 2\nrepeat 3\nback\nend\n", "play.txt:1: \"repeat\" has no \"end\""},
           {"repeat 2\nback\nrepeat 3\nback\n", "play.txt:3: \"repeat\" has no \"end\""},
           {"absent\n", "absent"},
           {"text\n", "text"},
           {"type\n", "type"},
           {"gone Popup 0\n", "gone expects seconds after the path"},
           {"items 3\n", "no argument"},
           {"dice 1\n", "dice expects two faces"},
           {"dice 1 x\n", "\"x\""},
           {"dice 1 2 3\n", "dice expects two faces"},
           {"slot 1 2\n", "slot expects three symbol IDs"},
           {"slot 1 2 3.5\n", "\"3.5\""},
           // Numbers beyond what the command can count or wait.
           {"frames 2147483648\n", "play.txt:1: frames takes at most 2147483647 frames, got \"2147483648\""},
           {"frames 3000000000\n", "frames takes at most 2147483647"},
           {"repeat 9223372036854775808\nend\n", "repeat expects a count"},
           {"pause 1e300\n", "play.txt:1: pause takes at most 1000000000 seconds, got \"1e300\""},
           {"wait 1e10\n", "wait takes at most 1000000000 seconds"},
           {"await Popup 1e300\n", "await takes at most 1000000000 seconds"},
           {"pause 1e400\n", "pause expects seconds"},
           {"wait inf\n", "wait expects seconds"},
           {"dice 1 2147483648\n", "dice expects two faces"}}) {
    try {
      ScriptRunner::Parse(text, "play.txt");
      // Records the failure without leaving the loop, so the remaining rows are still tried.
      ADD_FAILURE() << "accepted " << text;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos) << e.what();
    }
  }
}

TEST(ScriptRunnerParse, BoundsTheNestingOfRepeats) {
  // Builds the deepest nesting that must still parse, with one command at its centre.
  std::string deep;
  for (size_t i = 0; i < ScriptRunner::kMaxNesting; ++i) deep += "repeat 1\n";
  deep += "back\n";
  for (size_t i = 0; i < ScriptRunner::kMaxNesting; ++i) deep += "end\n";
  // The size is 1 because inner blocks live in the body of the outer one; the top level holds just
  // the outermost repeat.
  EXPECT_EQ(ScriptRunner::Parse(deep, "t").size(), 1u) << "64 levels are allowed";
  std::string tooDeep;
  // Deep enough that a parser recursing once per level could run out of stack before it reported
  // anything.
  for (int i = 0; i < 100'000; ++i) tooDeep += "repeat 1\n";
  for (int i = 0; i < 100'000; ++i) tooDeep += "end\n";
  try {
    ScriptRunner::Parse(tooDeep, "deep.txt");
    ADD_FAILURE() << "100,000 nested repeats were accepted";
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "deep.txt:65: repeat blocks nest deeper than 64");
  }
}

TEST(ScriptRunnerParse, FreesDeepBlocksWithoutRecursion) {
  // Built by hand, past what the parser allows: a recursive free would overflow the stack here.
  std::vector<ScriptCommand> commands(1, ScriptCommand{ScriptCommand::Kind::Repeat});
  // Follows the chain downwards. The pointer stays valid because each body receives a single
  // element and is not touched again once the loop has moved into it.
  ScriptCommand* innermost = &commands.back();
  for (int i = 0; i < 100'000; ++i) {
    innermost->body.push_back(ScriptCommand{ScriptCommand::Kind::Repeat});
    innermost = &innermost->body.back();
  }
  // Destroys the whole chain of 100,001 nested commands. The check is that the process survives
  // this line; a stack overflow would kill it before SUCCEED.
  commands.clear();
  SUCCEED();
}

TEST(ScriptRunnerParse, QuotesBadValuesOnOneShortLine) {
  // Starts with the control bytes ESC and BEL and goes on far past what a message should show, so
  // escaping and shortening are both exercised.
  const std::string verb = "\x1b]0;owned\x07" + std::string(10'000, 'x');
  // The bad value appears as the command word, as an argument, and with a bare carriage return in
  // the middle, which does not end a line here.
  for (const std::string& text : std::vector<std::string>{verb + "\n", "wait " + verb + "\n", "tap-if\rboom\n"}) {
    try {
      ScriptRunner::Parse(text, "t");
      ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
      const std::string message = e.what();
      EXPECT_LT(message.size(), 300u) << message;
      // Raw control bytes or line breaks would let a script's content alter the terminal or split
      // the message over several lines.
      EXPECT_EQ(message.find_first_of("\x1b\x07\r\n"), std::string::npos) << message;
    }
  }
  try {
    ScriptRunner::Parse("jump\x1b[2J" + std::string(500, 'y') + "\n", "t");
  } catch (const ScriptError& e) {
    // The quote keeps 200 bytes of the input: "jump" is 4, ESC is 1, "[2J" is 3, which leaves 192
    // of the 500 y. The length is counted before escaping, so ESC counts as one byte although it
    // prints as four characters.
    EXPECT_EQ(std::string(e.what()), "t:1: unknown command \"jump\\x1b[2J" + std::string(192, 'y') + "…\"");
  }
}

TEST(ScriptRunnerParse, ReadsAByteOrderMarkAsNothing) {
  // The three bytes are the UTF-8 byte order mark that some editors put first. If they were kept,
  // they would become part of the first command word and "wait" would be unknown.
  const auto commands = ScriptRunner::Parse("\xEF\xBB\xBFwait 1\nback\n", "t");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Wait);
  EXPECT_EQ(commands[0].seconds, 1);
}

// A file Load must refuse, and the words that say why.
TEST(ScriptRunnerLoad, ReadsOnlyRegularFilesUpToItsBound) {
  // The process ID keeps test processes that run at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("script-load-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "fifo").string();
  // A plain open of a FIFO for reading blocks until a writer comes, so Load has to find out the
  // file type before it could get stuck there. /dev/zero in the table below would likewise never
  // reach an end.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path big = dir / "big.script";
  {
    std::ofstream out(big, std::ios::binary);
    const std::string line = "back\n";
    // Ends one byte above the limit: n runs 0, 5, ... 4194300, which is 838861 lines of 5 bytes,
    // or 4194305 bytes against 4194304 allowed.
    for (std::uintmax_t n = 0; n <= ScriptRunner::kMaxScriptBytes; n += line.size()) out << line;
  }
  const std::filesystem::path good = dir / "good.script";
  // The temporary stream is closed at the end of the statement, so the line is flushed before Load
  // reads the file.
  std::ofstream(good) << "back\n";
  for (const auto& [path, why] : std::vector<std::pair<std::string, std::string>>{
           {dir.string(), "not a regular file"},
           {"/dev/zero", "not a regular file"},
           {fifo, "not a regular file"},
           {big.string(), "larger than 4194304 bytes"},
           {(dir / "missing").string(), "cannot read the script"},
       }) {
    try {
      ScriptRunner::Load(path);
      ADD_FAILURE() << "loaded " << path;
    } catch (const ScriptError& e) {
      // Position 0 means the message starts with the path, so the user sees first which file was
      // refused.
      EXPECT_EQ(std::string(e.what()).find(path + ": "), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ScriptRunner::Load(good.string()).size(), 1u);
  std::filesystem::remove_all(dir);
}

// Gives the frame loop tests a suite name of their own, since GoogleTest does not let TEST and
// TEST_F share one.
class ScriptRunnerTest : public testing_support::EngineTest {};

TEST_F(ScriptRunnerTest, ABlockThatNeverWaitsStillLetsFramesEnd) {
  // The count is the largest a signed 64-bit integer holds, and nothing in the body takes time:
  // the inner repeat runs zero times and the absent check passes at once. A runner that went on
  // until a command waits would never give the frame back.
  auto run = ScriptRunner::Run(
      ScriptRunner::Parse("repeat 9223372036854775807\nrepeat 0\nend\nabsent Nothing\nend\n", "t"), {});
  Frames(5);  // returns: each frame ends after a bounded number of commands
  EXPECT_FALSE(run.IsCompleted());
  EXPECT_GE(Engine().FrameCount(), 5);
}

TEST_F(ScriptRunnerTest, APauseEndsWhenTheRunMustStop) {
  bool paused = false;
  struct Seen : eng::Component {
    bool* paused;
    explicit Seen(bool* p) : paused(p) {}
    void OnApplicationPause(bool p) override { *paused = p; }
  };
  eng::GameObject::Create("Watcher").AddComponent<Seen>(&paused);
  const double start = Clock().Now();
  // Asks for a stop once 3 seconds of engine time have passed, far before the pause of 1e9
  // seconds, the longest Parse accepts, would end.
  app::ScriptInput input{.stopRequested = [&] { return Clock().Now() - start >= 3; }};
  auto run = ScriptRunner::Run(ScriptRunner::Parse("pause 1e9\n", "t"), input);
  Frames(3);
  // With the stop at 3 seconds the clock must stay below 4, so the pause has to look at the stop
  // while it waits instead of jumping its whole length at once.
  EXPECT_LT(Clock().Now() - start, 4) << "the pause waited past the stop";
  EXPECT_FALSE(paused) << "the game is back in the foreground for its quit";
  EXPECT_TRUE(run.IsCompleted());
}

TEST_F(ScriptRunnerTest, RunsCommandsInOrderOnTheFrameLoop) {
  struct Seen : eng::Component {
    std::vector<std::string>* log;
    explicit Seen(std::vector<std::string>* l) : log(l) {}
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
  };
  std::vector<std::string> log;
  eng::GameObject::Create("Canvas").AddComponent<Seen>(&log);
  auto commands = ScriptRunner::Parse("wait 0.5\ntap Canvas\npause 30\nback\nexpect Canvas\nquit\n", "t");
  app::ScriptInput input{.tap = [&](const std::string& p) { log.push_back("tap " + p); },
                         .back = [&] { log.push_back("back"); }};
  auto run = ScriptRunner::Run(commands, input);
  // Stops just short of the 0.5 second wait, so a tap in the log here would mean that the wait was
  // skipped.
  Advance(0.45);
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 60));  // the pause jumps the clock by 30 s
  // Throws if a command failed. Without this call a failed script would look the same as one that
  // finished.
  run.Result();
  // Wait, expect and quit leave no entry, so the four entries are the tap, both edges of the pause
  // and the back, in script order.
  EXPECT_EQ(log, (std::vector<std::string>{"tap Canvas", "pause", "resume", "back"}));
  EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(ScriptRunnerTest, AwaitWaitsForAnObjectUpToItsLimit) {
  // The first await is met after half a second, inside its limit of 2; the second runs out after 1
  // second and must be the one the error names.
  auto run = ScriptRunner::Run(ScriptRunner::Parse("await Late 2\nawait Never 1\n", "t"), {});
  Advance(0.5);
  eng::GameObject::Create("Late");
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 5));
  try {
    run.Result();
    ADD_FAILURE() << "an object that never comes must fail the script";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
}

TEST_F(ScriptRunnerTest, TapIfTapsOnlyAnObjectThatIsThere) {
  EXPECT_THROW(ScriptRunner::Parse("tap-if\n", "t"), ScriptError);
  // The second path names no object. tap-if skips it without an error, unlike expect, which fails
  // the script.
  auto commands = ScriptRunner::Parse("tap-if Canvas/Button\ntap-if Missing\n", "t");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::TapIf);
  EXPECT_EQ(commands[0].target, "Canvas/Button");
  auto& canvas = eng::GameObject::Create("Canvas");
  eng::GameObject::Create("Button", &canvas.GetTransform());
  std::vector<std::string> taps;
  auto run = ScriptRunner::Run(commands, {.tap = [&](const std::string& p) { taps.push_back(p); }});
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 5));
  run.Result();
  EXPECT_EQ(taps, std::vector<std::string>{"Canvas/Button"});
}

TEST_F(ScriptRunnerTest, TapWhenTapsTheTargetOnlyWhileTheConditionIsThere) {
  EXPECT_THROW(ScriptRunner::Parse("tap-when Floors/Arrow\n", "t"), ScriptError);
  auto commands = ScriptRunner::Parse("tap-when Floors/Arrow Floors\ntap-when Missing Floors\n", "t");
  ASSERT_EQ(commands.size(), 2u);
  // The first path, stored in target, is the condition; the second, stored in text, is what gets
  // tapped. Swapping the two would tap the arrow instead of its parent.
  EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::TapWhen);
  // Either path may be quoted where a name holds blanks; nothing may follow the quoted target.
  const auto quoted = ScriptRunner::Parse("tap-when \"Big Floors/Arrow\" \"Big Floors\"\n", "t");
  ASSERT_EQ(quoted.size(), 1u);
  EXPECT_EQ(quoted[0].target, "Big Floors/Arrow");
  EXPECT_EQ(quoted[0].text, "Big Floors");
  EXPECT_THROW(ScriptRunner::Parse("tap-when A \"B C\" D\n", "t"), ScriptError);
  auto& floors = eng::GameObject::Create("Floors");
  eng::GameObject::Create("Arrow", &floors.GetTransform());
  std::vector<std::string> taps;
  auto run = ScriptRunner::Run(commands, {.tap = [&](const std::string& p) { taps.push_back(p); }});
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 5));
  run.Result();
  // The second command adds no tap: Floors exists, but its condition Missing does not.
  EXPECT_EQ(taps, std::vector<std::string>{"Floors"});
}

TEST_F(ScriptRunnerTest, FailsOnAMissingTarget) {
  auto run = ScriptRunner::Run(ScriptRunner::Parse("expect Nowhere\n", "t"), {});
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 1));
  EXPECT_THROW(run.Result(), ScriptError);
}

TEST(ScriptRunnerParse, RepeatBlocksNest) {
  const auto commands =
      ScriptRunner::Parse("repeat 2\ntap A\n  repeat 3\n  back\n  end\nend\nrepeat 0\ntap B\nend\nquit\n", "t");
  // Ten lines give three top-level commands, the two outer repeats and the quit; "end" closes a
  // block and is not stored.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Repeat);
  // A repeat keeps its count in the same field that holds the number of frames for the frames
  // command.
  EXPECT_EQ(commands[0].frames, 2);
  EXPECT_EQ(commands[0].line, 1);
  ASSERT_EQ(commands[0].body.size(), 2u);
  EXPECT_EQ(commands[0].body[1].kind, ScriptCommand::Kind::Repeat);
  EXPECT_EQ(commands[0].body[1].body.size(), 1u);
  // A block with a count of 0 is still parsed and stored; skipping it is left to the run.
  EXPECT_EQ(commands[1].frames, 0);
  EXPECT_EQ(commands[2].kind, ScriptCommand::Kind::Quit);
}

TEST(ScriptRunnerParse, ArgumentsOfTheObjectAndGameCommands) {
  const auto c = ScriptRunner::Parse(
      "text Panel/NameText  Hello  world\ntype Panel/InputField 닉네임\ntext Panel/Empty\ngone Popup\n"
      "gone Popup 2.5\ndice 3 -4\nslot 1 22 3\nitems\nabsent Popup\n",
      "t");
  ASSERT_EQ(c.size(), 9u);
  EXPECT_EQ(c[0].target, "Panel/NameText");
  EXPECT_EQ(c[0].text, "Hello  world") << "the rest of the line, inner blanks kept";
  EXPECT_EQ(c[1].kind, ScriptCommand::Kind::Type);
  EXPECT_EQ(c[1].text, "닉네임");
  // A path with no text after it expects an empty text, whereas "text" without a path is rejected.
  EXPECT_EQ(c[2].text, "");
  // Without a number, gone falls back to a limit of 30 seconds.
  EXPECT_EQ(c[3].seconds, 30);
  EXPECT_EQ(c[4].seconds, 2.5);
  EXPECT_EQ(c[5].kind, ScriptCommand::Kind::Dice);
  EXPECT_EQ((std::pair{c[5].values[0], c[5].values[1]}), (std::pair{3, -4})) << "the game clamps faces itself";
  EXPECT_EQ(c[6].values, (std::array<int, 3>{1, 22, 3}));
  EXPECT_EQ(c[7].kind, ScriptCommand::Kind::Items);
  EXPECT_EQ(c[8].kind, ScriptCommand::Kind::Absent);
}

TEST_F(ScriptRunnerTest, RepeatRunsItsLinesThatManyTimes) {
  std::vector<std::string> log;
  app::ScriptInput input{.tap = [&](const std::string& p) { log.push_back(p); },
                         .back = [&] { log.push_back("back"); }};
  eng::GameObject::Create("A");
  eng::GameObject::Create("B");
  // The outer block logs A and three backs, twice, for eight entries. The last block would run
  // five times, but its first pass taps B and then quits, so B appears once.
  auto run = ScriptRunner::Run(
      ScriptRunner::Parse(
          "repeat 2\ntap A\nrepeat 3\nback\nend\nend\nrepeat 0\ntap B\nend\nrepeat 5\ntap-if B\nquit\nend\n", "t"),
      input);
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 5));
  run.Result();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "back", "back", "back", "A", "back", "back", "back", "B"}))
      << "a count of 0 runs nothing; a quit inside a repeat ends the script";
  EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(ScriptRunnerTest, AbsentAndTextCheckWhatIsShown) {
  auto& panel = eng::RectTransform::Create("Panel");
  eng::RectTransform::Create("NameText", &panel).GetGameObject().AddComponent<eng::Text>().SetText("Quill");
  // Label and Inner have no Text of their own, so reading either must search below them. Under
  // Label the search meets Deep before Later and yields "first".
  auto& label = eng::RectTransform::Create("Label", &panel);
  auto& inner = eng::RectTransform::Create("Inner", &label);
  eng::RectTransform::Create("Deep", &inner).GetGameObject().AddComponent<eng::Text>().SetText("first");
  eng::RectTransform::Create("Later", &label).GetGameObject().AddComponent<eng::Text>().SetText("second");
  eng::GameObject::Create("Hidden").SetActive(false);

  auto ok = ScriptRunner::Run(
      ScriptRunner::Parse("absent Missing\nabsent Hidden\ntext Panel/NameText Quill\ntext Panel/Label first\n", "t"),
      {});
  ASSERT_TRUE(RunUntil([&] { return ok.IsCompleted(); }, 2));
  ok.Result();

  {
    testing_support::LogCapture captured;
    auto read =
        ScriptRunner::Run(ScriptRunner::Parse("read Panel/Label\nread Hidden\nread Panel/Label/Inner\n", "t"), {});
    ASSERT_TRUE(RunUntil([&] { return read.IsCompleted(); }, 2));
    read.Result();
    EXPECT_TRUE(captured.Has(eng::LogLevel::Info, "[Script] read Panel/Label: first"));
    // Reading an inactive object logs nothing and does not fail the script, as the Result call
    // above shows.
    EXPECT_EQ(captured.Count("[Script] read Hidden"), 0);
    EXPECT_TRUE(captured.Has(eng::LogLevel::Info, "[Script] read Panel/Label/Inner: first"));
  }
  eng::RectTransform::Create("Blank", &panel);
  {
    testing_support::LogCapture captured;
    auto read = ScriptRunner::Run(ScriptRunner::Parse("read Panel/Blank\n", "t"), {});
    ASSERT_TRUE(RunUntil([&] { return read.IsCompleted(); }, 2));
    read.Result();
    // An active object with no Text in or below it is still logged, with an empty value.
    EXPECT_TRUE(captured.Has(eng::LogLevel::Info, "[Script] read Panel/Blank: "));
  }

  for (const auto& [script, mentions] : std::vector<std::pair<std::string, std::string>>{
           {"absent Panel/NameText\n", "expected no active object \"Panel/NameText\""},
           {"text Panel/NameText quill\n", "reads \"Quill\", expected \"quill\""},
           {"text Panel/Label second\n", "reads \"first\""},
           {"text Panel first\n", "reads \"Quill\""},  // depth first: NameText comes before Label
           {"text Hidden x\n", "no active object \"Hidden\""}}) {
    auto run = ScriptRunner::Run(ScriptRunner::Parse("frames 1\n" + script, "t"), {});
    ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 2));
    try {
      run.Result();
      ADD_FAILURE() << "passed: " << script;
    } catch (const ScriptError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("line 2: "), std::string::npos) << what;
      EXPECT_NE(what.find(mentions), std::string::npos) << what;
    }
  }
}

TEST_F(ScriptRunnerTest, GoneWaitsForAnObjectToLeaveUpToItsLimit) {
  auto& popup = eng::GameObject::Create("Popup");
  eng::GameObject::Create("Stays");
  // The expect after the gone shows that the script goes on once the popup has left.
  auto run = ScriptRunner::Run(ScriptRunner::Parse("gone Popup 2\nexpect Stays\n", "t"), {});
  Advance(0.5);
  EXPECT_FALSE(run.IsCompleted());
  popup.SetActive(false);  // an inactive object counts as gone
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 1));
  run.Result();

  run = ScriptRunner::Run(ScriptRunner::Parse("gone Stays 1\n", "t"), {});
  // Just under the limit of 1 second the command must still be waiting, not failed early.
  Advance(0.9);
  EXPECT_FALSE(run.IsCompleted());
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 1));
  try {
    run.Result();
    ADD_FAILURE() << "an object that stays must fail the script";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Stays\" still there after 1 s"), std::string::npos) << e.what();
  }
}

TEST_F(ScriptRunnerTest, TypeSetsAFieldsTextAsTypingWould) {
  auto& box = eng::RectTransform::Create("InputField");
  auto& field = box.GetGameObject().AddComponent<eng::InputField>();
  auto& label = eng::RectTransform::Create("Text", &box).GetGameObject().AddComponent<eng::Text>();
  field.SetTextComponent(&label);
  // The typed text has seven characters and is cut to five, 닉네임ab. The limit counts characters,
  // not bytes: in UTF-8 those five take 11 bytes.
  field.SetCharacterLimit(5);
  // Sets a starting text without an event, so "old" cannot turn up in the recorded changes, and
  // the final text shows that typing replaces it instead of appending.
  field.SetTextWithoutNotify("old");
  std::vector<std::string> changed, ended;
  field.onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
  field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  auto run = ScriptRunner::Run(ScriptRunner::Parse("type InputField 닉네임abcd\ntext InputField 닉네임ab\n", "t"), {});
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 2));
  run.Result();
  EXPECT_EQ(field.GetText(), "닉네임ab") << "the field keeps to its rules";
  // The text arrives as one change, already cut to the limit, and not as one event per character;
  // the end of the edit follows once with the same value.
  EXPECT_EQ(changed, std::vector<std::string>{"닉네임ab"});
  EXPECT_EQ(ended, std::vector<std::string>{"닉네임ab"});
  EXPECT_FALSE(field.IsFocused());

  field.SetReadOnly(true);
  eng::GameObject::Create("Plain");
  // Three ways to have nothing to type into: a read-only field, an object without an InputField,
  // and no object at all.
  for (const char* script : {"type InputField x\n", "type Plain x\n", "type Nowhere x\n"}) {
    auto bad = ScriptRunner::Run(ScriptRunner::Parse(script, "t"), {});
    ASSERT_TRUE(RunUntil([&] { return bad.IsCompleted(); }, 2));
    EXPECT_THROW(bad.Result(), ScriptError) << script;
  }
  EXPECT_EQ(field.GetText(), "닉네임ab");
}

TEST_F(ScriptRunnerTest, GameCommandsGoThroughTheirHooks) {
  testing_support::LogCapture logs;
  std::vector<std::vector<int>> calls;
  app::ScriptInput input{.items =
                             [] {
                               return app::ScriptItems{1234.9, 30, 2.5};
                             },
                         .dice =
                             [&](int a, int b) {
                               calls.push_back({a, b});
                             },
                         .slot =
                             [&](int a, int b, int c) {
                               calls.push_back({a, b, c});
                             }};
  auto run = ScriptRunner::Run(ScriptRunner::Parse("dice 1 2\nslot 4 5 6\nitems\n", "t"), input);
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 2));
  run.Result();
  EXPECT_EQ(calls, (std::vector<std::vector<int>>{{1, 2}, {4, 5, 6}}));
  // Fractions are cut off, not rounded: 1234.9 shows as 1234 and 2.5 as 2.
  EXPECT_TRUE(logs.Contains("[Script] items Coin_A=1234 Dice=30 Shield=2")) << "whole numbers";

  // A hook that cannot act, or none at all: the line and the reason.
  input.dice = [](int, int) { throw std::runtime_error("there is no dice manager in the scene"); };
  // An empty function must be noticed before it is called, since calling one throws
  // bad_function_call, which says nothing about the script.
  input.slot = nullptr;
  for (const auto& [script, mentions] : std::vector<std::pair<std::string, std::string>>{
           {"frames 1\ndice 1 1\n", "script line 2: dice: there is no dice manager in the scene"},
           {"slot 1 1 1\n", "script line 1: slot is not available"}}) {
    auto bad = ScriptRunner::Run(ScriptRunner::Parse(script, "t"), input);
    ASSERT_TRUE(RunUntil([&] { return bad.IsCompleted(); }, 2));
    try {
      bad.Result();
      ADD_FAILURE() << "passed: " << script;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos) << e.what();
    }
  }
}

TEST_F(ScriptRunnerTest, AnsweredCommandsLogTheirAnswerAndFailWithoutOne) {
  testing_support::LogCapture logs;
  EXPECT_THROW(ScriptRunner::Parse("cloud-restore now\n", "t"), ScriptError);
  std::function<void(bool)> purchase;
  // sign-in and cloud-restore get their answer inside the hook call itself, before it returns, so
  // the runner must accept an answer that comes before it starts to wait. The buy hook stores its
  // callback to answer later.
  app::ScriptInput input{.signIn = [](const std::string&, std::function<void(bool)> onAnswer) { onAnswer(true); },
                         .buy = [&](int, std::function<void(bool)> onResult) { purchase = std::move(onResult); },
                         .cloudRestore = [](std::function<void(bool)> onAnswer) { onAnswer(false); }};
  auto run = ScriptRunner::Run(ScriptRunner::Parse("sign-in Google\nbuy 201\ncloud-restore\n", "t"), input);
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 2));
  // The restore answered false and the script still passes: for these commands an answer of either
  // kind is logged, and only silence is a failure.
  run.Result();
  EXPECT_TRUE(logs.Contains("[Script] sign-in Google true"));
  EXPECT_TRUE(logs.Contains("[Script] cloud-restore false"));
  // A buy goes on at once and logs its result when it comes.
  EXPECT_FALSE(logs.Contains("[Script] buy"));
  ASSERT_TRUE(purchase);
  // Answers after the run has completed, and the result must still reach the log.
  purchase(true);
  EXPECT_TRUE(logs.Contains("[Script] buy 201 true"));

  input.cloudRestore = [](std::function<void(bool)>) {};  // never answers
  auto silent = ScriptRunner::Run(ScriptRunner::Parse("cloud-restore\n", "t"), input);
  // The limit of 40 leaves room for the 30 seconds after which the runner gives up on the restore.
  ASSERT_TRUE(RunUntil([&] { return silent.IsCompleted(); }, 40, 0.5));
  try {
    silent.Result();
    ADD_FAILURE() << "a restore without an answer passed";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("the cloud restore had no answer within 30 s"), std::string::npos) << e.what();
  }
}
