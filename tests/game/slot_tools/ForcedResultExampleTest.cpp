// The forced-result keys (testers' builds only) and the switched-off online-services sign-in.
#include "engine/config/Device.h"
#include "engine/ui/Input.h"
#include "game/slot_tools/ForcedResultExample.h"
#include "game/slot_tools/ServicesLogin.h"
#include "tests/game/slot_tools/SlotToolsFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::LogCapture;

// Feeds key presses to the forced-result component and reads back the machine's forced positions
// and the log. The key tests build a machine, add the component to the machine's object and run
// frames so that it starts before Press is used; they exist only when QUILLFEN_CHEATS is defined.
// The last test needs no machine and covers the sign-in component, which finishes its work on
// another thread.
class ForcedResultTest : public slot_tools_test::SlotToolsTest {
 protected:
  // Presses the keys together in one frame.
  void Press(std::initializer_list<eng::KeyCode> keys) {
    // All keys go down before the single frame runs, so the component sees them together; they are
    // released only after that frame.
    for (eng::KeyCode k : keys) eng::Input::Get().KeyDown(k);
    Frames(1);
    eng::Input::Get().BeginFrame();
    for (eng::KeyCode k : keys) eng::Input::Get().KeyUp(k);
  }
};

#if defined(QUILLFEN_CHEATS)
// Symbol 7 is on all three strips, at indices 0, 2 and 3, and the strips share all four symbols.
constexpr const char* kTenIcons = R"({"icons": 10,
    "reels": [{"strip": [7, 0, 1, 2]}, {"strip": [0, 1, 7, 2]}, {"strip": [2, 1, 0, 7]}]})";

TEST_F(ForcedResultTest, StartsByLoggingTheReelsAndTheirCommonSymbols) {
  Machine(kTenIcons).GetGameObject().AddComponent<Kestrom::ForcedResultExample>();
  // The capture has to exist before the first frame, because the component logs at its start.
  LogCapture log;
  Frames(2);
  EXPECT_TRUE(log.Contains("=== 릴 심볼 정보 ==="));
  // The common symbols are listed in the order of the first strip; the other two strips hold them
  // in another order.
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "<color=cyan>모든 릴에 공통으로 존재하는 심볼: [7, 0, 1, 2]</color>"));
}

TEST_F(ForcedResultTest, KeysOneAndFourInOneFrameLeaveNothingForced) {
  Machine(kTenIcons).GetGameObject().AddComponent<Kestrom::ForcedResultExample>();
  Frames(2);
  LogCapture log;
  Press({eng::KeyCode::Alpha1});
  EXPECT_TRUE(slot->forcedSymbolPositions.has_value());
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "<color=cyan>모든 릴을 심볼 7로 설정했습니다!</color>"));
  // A result is already forced from the press before, and key 1 asks for it again in this frame,
  // yet the clearing by key 4 has the last word.
  Press({eng::KeyCode::Alpha4, eng::KeyCode::Alpha1});
  EXPECT_FALSE(slot->forcedSymbolPositions.has_value());
  EXPECT_TRUE(log.Contains("강제 결과 설정이 해제되었습니다."));
}

TEST_F(ForcedResultTest, KeyThreeForcesTheReelIndices) {
  Machine(kTenIcons).GetGameObject().AddComponent<Kestrom::ForcedResultExample>();
  Frames(2);
  LogCapture log;
  Press({eng::KeyCode::Alpha3});
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "<color=cyan>순차 심볼 설정: [0, 1, 2]</color>"));
  slot->RunSlot();
  ASSERT_TRUE(RunUntil([this] { return !slot->ReelsSpin; }, 15));
  // Reel 0 stops on symbol 0, reel 1 on 1 and reel 2 on 2, read from the middle row once the reels
  // stand still.
  EXPECT_EQ(slot->GetMiddleRowSymbols(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ForcedResultTest, MissingSymbolsForceNothing) {
  // Symbol 7 is only on the first strip, and 1 is the only symbol on all three, so 1 is the
  // alternative offered.
  auto& harness = Machine(R"({"icons": 10, "reels": [{"strip": [7, 1]}, {"strip": [1, 2]}, {"strip": [3, 1]}]})")
                      .GetGameObject()
                      .AddComponent<Kestrom::ForcedResultExample>();
  Frames(2);
  LogCapture log;
  Press({eng::KeyCode::Alpha1});
  EXPECT_FALSE(slot->forcedSymbolPositions.has_value());
  EXPECT_TRUE(log.HasError("심볼 ID 7는 모든 릴에 존재하지 않습니다! 설정할 수 없습니다."));
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "대신 이 심볼들을 사용할 수 있습니다: [1]"));

  Machine(R"({"icons": 10, "reels": [{"strip": [7]}, {"strip": [1]}, {"strip": [3]}]})");
  // The harness sits on the first machine's object, so it is pointed at the new machine by hand.
  harness.slotController = slot;
  LogCapture noCommon;
  harness.SetCommonSymbols();
  EXPECT_EQ(noCommon.Texts(eng::LogLevel::Error), std::vector<std::string>{"공통 심볼이 없습니다!"});
  EXPECT_TRUE(noCommon.Texts(eng::LogLevel::Info).empty());
}

TEST_F(ForcedResultTest, WithoutAMachineTheKeysDoNothing) {
  auto& go = eng::GameObject::Create("Alone");
  go.AddComponent<Kestrom::ForcedResultExample>();
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.HasError("SlotController를 찾을 수 없습니다!"));
  Press({eng::KeyCode::Alpha1, eng::KeyCode::Alpha6});
  // The capture has run since before the start, so the one error is the start's own and the two
  // keys added none.
  EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 1u);
}
#endif

TEST_F(ForcedResultTest, ASecondSignInDestroysItselfAndTheFirstOnlyLogs) {
  auto& first = eng::GameObject::Create("Login1").AddComponent<Kestrom::ServicesLogin>();
  LogCapture log;
  eng::GameObject& secondObject = eng::GameObject::Create("Login2");
  secondObject.AddComponent<Kestrom::ServicesLogin>();
  // The sign-in's step runs on a worker thread: frames run until it has come back (5 s at most).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The limit is in real time, since a worker thread does not follow simulated time; the short
  // sleep lets it run between frames.
  while (!log.Contains(Kestrom::ServicesLogin::kHint) && std::chrono::steady_clock::now() < until) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(log.Contains(Kestrom::ServicesLogin::kHint));
  EXPECT_EQ(Kestrom::ServicesLogin::Instance(), &first);
  // The second object is looked up by name because it has been destroyed and its reference may no
  // longer be used.
  EXPECT_EQ(eng::GameObject::Find("Login2"), nullptr);
  EXPECT_EQ(log.Count(Kestrom::ServicesLogin::kHint), 1);

  eng::Device::SetReachabilityOverride(eng::NetworkReachability::NotReachable);
  EXPECT_FALSE(Kestrom::ServicesLogin::IsInternetReachable());
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Error. Please Check your internet connection!"));
  eng::Device::SetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(Kestrom::ServicesLogin::IsInternetReachable());
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Connected to Network"));
  // Lifts the override so it does not reach later tests. The checks before it are EXPECTs, which
  // do not leave the test on failure, so this line is still reached.
  eng::Device::SetReachabilityOverride(std::nullopt);
}

}  // namespace
