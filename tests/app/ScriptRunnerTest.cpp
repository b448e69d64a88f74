#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using app::ScriptCommand;
using app::ScriptError;
using app::ScriptRunner;

TEST(ScriptRunnerParse, RejectsBadLinesNamingThem) {
  for (const auto& [text, mentions] : std::vector<std::pair<std::string, std::string>>{
           {"wait\n", "play.txt:1"},
           {"# fine\n\nwait x\n", "play.txt:3"},
           {"frames -2\n", "frames"},
           {"tap\n", "tap"},
           {"back now\n", "no argument"},
           {"jump 3\n", "unknown command \"jump\""}}) {
    try {
      ScriptRunner::Parse(text, "play.txt");
      ADD_FAILURE() << "accepted " << text;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos) << e.what();
    }
  }
}

class ScriptRunnerTest : public testing_support::EngineTest {};

TEST_F(ScriptRunnerTest, RunsCommandsInOrderOnTheFrameLoop) {
  struct Seen : eng::Component {
    std::vector<std::string>* log;
    explicit Seen(std::vector<std::string>* l) : log(l) {}
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
  };
  std::vector<std::string> log;
  eng::GameObject::Create("Canvas").AddComponent<Seen>(&log);
  auto commands = ScriptRunner::Parse("wait 0.5\ntap Canvas\npause 30\nback\nexpect Canvas\nquit\n", "t");
  app::ScriptInput input{[&](const std::string& p) { log.push_back("tap " + p); }, [&] { log.push_back("back"); }};
  auto run = ScriptRunner::Run(commands, input);
  Advance(0.45);
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 60));  // the pause jumps the clock by 30 s
  run.Result();
  EXPECT_EQ(log, (std::vector<std::string>{"tap Canvas", "pause", "resume", "back"}));
  EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(ScriptRunnerTest, AwaitWaitsForAnObjectUpToItsLimit) {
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
  auto commands = ScriptRunner::Parse("tap-if Canvas/Button\ntap-if Missing\n", "t");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::TapIf);
  EXPECT_EQ(commands[0].target, "Canvas/Button");
  auto& canvas = eng::GameObject::Create("Canvas");
  eng::GameObject::Create("Button", &canvas.GetTransform());
  std::vector<std::string> taps;
  auto run = ScriptRunner::Run(commands, {[&](const std::string& p) { taps.push_back(p); }, {}});
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 5));
  run.Result();
  EXPECT_EQ(taps, std::vector<std::string>{"Canvas/Button"});
}

TEST_F(ScriptRunnerTest, FailsOnAMissingTarget) {
  auto run = ScriptRunner::Run(ScriptRunner::Parse("expect Nowhere\n", "t"), {});
  ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }, 1));
  EXPECT_THROW(run.Result(), ScriptError);
}
