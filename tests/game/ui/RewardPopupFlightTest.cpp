// The reward popup flies each revealed row through the popup layer's item particle spawner, one
// request at a time, before it shows its close button.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/IItemParticleSpawner.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardPopup.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Records each request; a request takes `seconds` and fails for `failing`.
class FakeItemFlights : public eng::Component, public IItemParticleSpawner {
 public:
  struct Request {
    E_ItemType type;
    int count;
    bool hasFrom;
    // Scaled engine time at which the request arrived, so that the gap between two requests can be
    // measured.
    double at;
  };
  std::vector<Request> requests;
  int running = 0;
  // High-water mark of running; it stays at 1 as long as the popup awaits one request before
  // making the next.
  int mostAtOnce = 0;
  E_ItemType failing = E_ItemType::None;

  // The request is recorded and counted before the first suspension, so it is visible as soon as
  // the popup asks. The count drops again before the throw, or a failed request would look as if
  // it were still in the air and spoil mostAtOnce.
  eng::Task<void> SpawnItemParticle(E_ItemType itemType, int count, eng::RectTransform* from) override {
    requests.push_back({itemType, count, from != nullptr, eng::Time::Scaled()});
    mostAtOnce = std::max(mostAtOnce, ++running);
    co_await eng::Delay(0.5);
    --running;
    if (itemType == failing) throw std::runtime_error("no target");
  }
};

class RewardPopupFlightTest : public ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    MakeMainCamera();
    InitPopupLayer();
  }
  // Add finishes some frames later, so the engine is run until its task completes; Result is read
  // only after that. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  RewardPopup& Open() {
    eng::Task<RewardPopup*> open =
        PopupManager::Instance()->Add<RewardPopup>(RewardPopup::KEY, E_PopupType::DoNotClose);
    EXPECT_TRUE(RunUntil([&] { return open.IsCompleted(); }, 2));
    return *open.Result();
  }
};

TEST_F(RewardPopupFlightTest, EachRowFliesInTurnBeforeTheCloseButtonShows) {
  auto& flights = eng::GameObject::Create("Flights").AddComponent<FakeItemFlights>();
  flights.failing = E_ItemType::Dice;
  PopupManager::Instance()->SetItemParticleSpawner(&flights);
  RewardPopup& popup = Open();
  popup.AddReward(E_ItemType::Coin_A, std::int64_t{1500});
  popup.AddReward(E_ItemType::Dice, std::int64_t{25});
  popup.AddReward(E_ItemType::Event_PrestigeClub_5, std::int64_t{3});
  ui_test::LogCapture log;
  popup.ShowRewards();
  ASSERT_TRUE(RunUntil([&] { return popup.IsCloseButtonShown(); }, 5));
  const double shownAt = Engine().Time();

  ASSERT_EQ(flights.requests.size(), 3u);
  EXPECT_EQ(flights.requests[0].type, E_ItemType::Coin_A);
  EXPECT_EQ(flights.requests[0].count, 1500);
  EXPECT_EQ(flights.requests[1].type, E_ItemType::Dice);
  EXPECT_EQ(flights.requests[2].count, 3);
  for (const auto& r : flights.requests) EXPECT_TRUE(r.hasFrom) << "each row's item flies from the row";
  EXPECT_EQ(flights.mostAtOnce, 1) << "each request is awaited before the next";
  // The second request is the failing one. It still takes its 0.5 s, and the third starts right
  // after it, so a failure adds no pause.
  EXPECT_NEAR(flights.requests[2].at - flights.requests[1].at, 0.5, 0.05);
  // The last request starts at its recorded time and lasts 0.5 s; the pause comes on top of that,
  // with 0.05 s of slack for frame steps.
  EXPECT_GE(shownAt - flights.requests[2].at, 0.5 + RewardPopup::AFTER_FLIGHT_SECONDS - 0.05)
      << "the close button waits for the last request and the pause after it";
  EXPECT_TRUE(log.HasError("[RewardPopup] The flight of Dice failed: no target"))
      << "a failed flight does not stop the popup";
}

// Two cases in which the manager has no spawner to offer: none was ever set, and the one that was
// set has been destroyed.
TEST_F(RewardPopupFlightTest, WithoutASpawnerOrOnceItIsGoneTheRowsShowWithoutFlights) {
  RewardPopup& popup = Open();
  popup.AddReward(E_ItemType::Coin_A, std::int64_t{10});
  popup.ShowRewards();
  ASSERT_TRUE(RunUntil([&] { return popup.IsCloseButtonShown(); }, 2));

  auto& flights = eng::GameObject::Create("Flights").AddComponent<FakeItemFlights>();
  PopupManager::Instance()->SetItemParticleSpawner(&flights);
  EXPECT_EQ(PopupManager::Instance()->GetItemParticleSpawner(), &flights);
  eng::DestroyImmediate(&flights.GetGameObject());
  // The manager must answer null here and not hand out the address of the destroyed component,
  // because a popup would call through it.
  EXPECT_EQ(PopupManager::Instance()->GetItemParticleSpawner(), nullptr);
}

}  // namespace
