// Flights of icons on the overlay canvas: the burst layout, the stagger, the end callback on
// every path and the shared arrival-effect clock.
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "tests/game/drops/DropsTestSupport.h"

#include <map>

namespace drops_test {
namespace {

// Both helpers dereference containers that the service's set-up builds, so a test calls
// SetUpService() before using them.
class UIParticleFlight2DTest : public DropsTest {
 protected:
  eng::GameObject& Icons() { return *Service().ParticleContainer(); }
  eng::GameObject& Effects() { return *Service().EffectContainer(); }
};

TEST_F(UIParticleFlight2DTest, BurstRadiusCoversHalfTheIconsAreaWithAFloor) {
  struct Case {
    float size;
    int count;
    float radius;
  };
  // The radius is that of a circle with half the icons' total area: sqrt(size * size * count / (2
  // * pi)). One icon of 100 gives sqrt(10000 / 6.283) = 39.894, and three of 50 give sqrt(7500 /
  // 6.283) = 34.549. No icons would give 0, so the floor of 30 applies.
  for (const Case& c : {Case{100, 1, 39.894f}, Case{100, 40, 252.313f}, Case{100, 0, 30.f}, Case{50, 3, 34.549f}})
    EXPECT_NEAR(UIParticleManager::BurstRadius(c.size, c.count), c.radius, 1e-3f) << c.size << " x " << c.count;
}

TEST_F(UIParticleFlight2DTest, IconsBurstFromTheStartStaggeredByWholeMillisecondsAndComeBackToTheirPool) {
  SetUpService();
  const eng::Vector2 start{-100.f, 50.f};
  eng::RectTransform& from = MakeElement("From", start);
  eng::RectTransform& to = MakeElement("To", {0.f, 500.f});
  eng::Task<void> flight = Service().SpawnParticleAsync(4, "StarIcon", "Fx_ItemMerge", &from, &to);
  ASSERT_TRUE(RunUntil([&] { return ActiveChildren(&Icons()) == 4; }, 1));
  // All four appear at the start at once; each leaves it 12.5 ms after the one before, truncated.
  const double dt = 0.00025;
  // Time is measured from the moment all four icons are visible. The quarter-millisecond step
  // keeps the error of a recorded departure below the 0.3 ms tolerance used further down; an
  // ordinary frame would blur the 12 ms gaps.
  const double shown = Engine().Time();
  std::map<const eng::GameObject*, double> left;
  while (Engine().Time() - shown < 0.08) {
    Frames(1, dt);
    for (const auto& child : Icons().Children()) {
      auto& rect = static_cast<eng::RectTransform&>(child->GetTransform());
      // Only the first movement away from the start is recorded; without the count check each
      // later frame would overwrite the departure time.
      if (!left.count(child.get()) && glm::length(rect.AnchoredPosition() - start) > 1e-4f)
        left[child.get()] = Engine().Time();
    }
  }
  ASSERT_EQ(left.size(), 4u);
  const auto& order = Icons().Children();
  const double first = left[order[0].get()];
  // Truncation applies to each icon's whole delay and not to the step: 12.5, 25 and 37.5 ms become
  // 12, 25 and 37. Adding up a truncated step would give 12, 24 and 36.
  EXPECT_NEAR(left[order[1].get()] - first, 0.012, 0.0003);
  EXPECT_NEAR(left[order[2].get()] - first, 0.025, 0.0003);
  EXPECT_NEAR(left[order[3].get()] - first, 0.037, 0.0003);

  Await(flight);
  EXPECT_EQ(Service().IdleIconCount("StarIcon"), 4);
  // A returned icon has to be hidden, centred, unscaled and transparent, or the next flight that
  // takes it from the pool would start with leftovers of this one.
  for (const auto& child : Icons().Children()) {
    auto& rect = static_cast<eng::RectTransform&>(child->GetTransform());
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_EQ(rect.AnchoredPosition(), eng::Vector2(0.f, 0.f));
    EXPECT_EQ(rect.LocalScale(), eng::Vector3(1.f));
    EXPECT_EQ(child->GetComponent<eng::CanvasGroup>()->Alpha(), 0.f);
  }
  EXPECT_EQ(AllChildren(&Effects()), 2) << "max(1, 4 / 2) effects made ready";
}

TEST_F(UIParticleFlight2DTest, EachIconDivesToWhereItsTargetIsWhenItLeavesItsHover) {
  SetUpService();
  eng::RectTransform& to = MakeElement("To", {0.f, 500.f});
  Service().SpawnParticle(1, "StarIcon", "Fx_ItemMerge", &to, {}, true);
  Advance(0.3);
  to.SetAnchoredPosition({200.f, -300.f});  // moves during the hover
  // The effect appears where the icon arrives, so its position tells which target position the
  // dive used: the moved (200, -300) and not the (0, 500) of the spawn.
  ASSERT_TRUE(RunUntil([&] { return ActiveChildren(&Effects()) == 1; }, 2));
  auto& effect = static_cast<eng::RectTransform&>(Effects().Children().front()->GetTransform());
  EXPECT_NEAR(effect.AnchoredPosition().x, 200.f, 1e-2f);
  EXPECT_NEAR(effect.AnchoredPosition().y, -300.f, 1e-2f);
}

TEST_F(UIParticleFlight2DTest, TheEndCallbackRunsOnceOnEveryPath) {
  Assets().FailKey("BrokenIcon", "no such file");
  const eng::SpritePtr sprite = eng::Sprite::Make("item_Star", {64.f, 64.f});
  struct Case {
    const char* name;
    const char* log;
    // Each case starts its flight through this function, with a target and a callback made fresh
    // for it, so one loop can check every path in the same way.
    std::function<void(UIParticleManager&, eng::RectTransform&, UIParticleManager::Callback)> spawn;
    bool destroyTargetMidFlight = false;
    // Read only when destroyTargetMidFlight is set as well, since the scene load follows the
    // destruction.
    bool withASceneLoad = false;  // the target goes with a scene that was unloaded: a cancellation
  };
  const std::vector<Case> cases{
      {"success", "", [](auto& s, auto& to, auto cb) { s.SpawnParticle(3, "StarIcon", "Fx_ItemMerge", &to, cb); }},
      {"sprite success", "",
       [sprite](auto& s, auto& to, auto cb) { s.SpawnParticle(3, sprite, "Fx_ItemMerge", &to, cb); }},
      {"missing sprite", "UIParticleManager: Cannot spawn particle with null sprite!",
       [](auto& s, auto& to, auto cb) { s.SpawnParticle(3, eng::SpritePtr{}, "Fx_ItemMerge", &to, cb); }},
      {"key that fails to load", "UIParticleManager Error: ",
       [](auto& s, auto& to, auto cb) { s.SpawnParticle(3, "BrokenIcon", "Fx_ItemMerge", &to, cb); }},
      {"missing start element", "UIParticleManager Error: ",
       [](auto& s, auto& to, auto cb) {
         // The cast gives the null pointer a type, which selects the overload that takes a start
         // element.
         s.SpawnParticle(3, "StarIcon", "Fx_ItemMerge", static_cast<eng::RectTransform*>(nullptr), &to, cb);
       }},
      {"target destroyed mid-flight", "Animation Error: ",
       [](auto& s, auto& to, auto cb) { s.SpawnParticle(3, "StarIcon", "Fx_ItemMerge", &to, cb); }, true},
      {"target gone with a scene load", "",
       [](auto& s, auto& to, auto cb) { s.SpawnParticle(3, "StarIcon", "Fx_ItemMerge", &to, cb); }, true, true},
  };
  // One set-up serves all the cases, so the pools carry over from one to the next. A case that
  // failed to give back its icons would show up in the counts below.
  SetUpService();
  for (const Case& c : cases) {
    // A capture per case keeps the errors of one path from being counted against the next.
    LogCapture log;
    eng::RectTransform& to = MakeElement(std::string("To_") + c.name, {0.f, 500.f});
    int calls = 0;
    c.spawn(Service(), to, [&calls] { ++calls; });
    if (c.destroyTargetMidFlight) {
      // After 0.1 s the icons are out but have not arrived, so the target is lost during the
      // flight and not before it.
      Advance(0.1);
      eng::Destroy(to.GetGameObject());
      if (c.withASceneLoad) {
        Engine().RegisterScene("Raid", [](eng::Scene&) {});
        // Loading a scene right after the destruction turns the same loss into a cancellation: no
        // error is logged, and each of the three icons leaves one entry saying that its flight
        // ended with the scene.
        Engine().LoadScene("Raid", eng::LoadSceneMode::Additive);
      }
    }
    // Long enough for the longest path to finish, and for a wrong second callback to show in the
    // count.
    Advance(2.5);
    EXPECT_EQ(calls, 1) << c.name;
    // A case that names no text must log no error whatsoever, which is stricter than not checking.
    if (*c.log) {
      EXPECT_TRUE(log.HasError(c.log)) << c.name;
    } else {
      EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty()) << c.name;
    }
    if (c.withASceneLoad) {
      EXPECT_EQ(log.Count("A flight ended with the scene it was in"), 3) << c.name;
    }
    EXPECT_EQ(ActiveChildren(&Icons()), 0) << c.name << ": every icon is back in its pool";
  }
  // Every StarIcon case flew the same three icons. A larger number would mean that a case built
  // new ones because earlier icons had not come back.
  EXPECT_EQ(Service().IdleIconCount("StarIcon"), 3);

  // The awaitable forms pass a failure before the flight to their caller.
  eng::RectTransform& target = MakeElement("AwaitedTarget", {0.f, 0.f});
  eng::Task<void> awaited =
      Service().SpawnParticleAsync(2, "StarIcon", "Fx_ItemMerge", static_cast<eng::RectTransform*>(nullptr), &target);
  // Await only runs the task to its end; the stored failure is thrown by Result(). The callback
  // forms above log the same kind of failure and still run their callback.
  Await(awaited);
  EXPECT_THROW(awaited.Result(), eng::MissingReference);
}

TEST_F(UIParticleFlight2DTest, ArrivalEffectsShareOneClockAcrossBothKindsAndAnEmptyKeyShowsNone) {
  SetUpService();
  // Effects are made ready in advance for both kinds, so a missing one later can only be due to
  // the clock and not to an empty pool.
  Await(Service().LoadEffectsAsync("Fx_ItemMerge", 1));
  // A 3D flight of no icons makes its effect pool ready.
  Await(Service().SpawnParticle3DAsync(0, "DiceForParticle", "Fx_ItemMerge_ingame", eng::Vector3(0.f)));
  ASSERT_EQ(Service().IdleEffect3DCount("Fx_ItemMerge_ingame"), 1);
  // Twenty arrivals within 0.15 s: one effect.
  for (int i = 0; i < 20; ++i) {
    // The 2D effect is asked for first in every round, so it takes the only slot. Twenty steps of
    // 7 ms make 0.14 s, just inside the 0.15 s window.
    Service().PlayEffect("Fx_ItemMerge", eng::Vector2(10.f * static_cast<float>(i), 0.f));
    Service().PlayEffect("Fx_ItemMerge_ingame", eng::Vector3(0.f));
    Frames(1, 0.007);
  }
  EXPECT_EQ(ActiveChildren(&Effects()), 1);
  EXPECT_EQ(ActiveChildren(Service().Effect3DContainer()), 0) << "the 3D effect shares the 2D effect's clock";
  // The one effect shown is now about 0.29 s old, so the window is over and the 3D request is let
  // through.
  Advance(0.15);
  Service().PlayEffect("Fx_ItemMerge_ingame", eng::Vector3(0.f));
  EXPECT_EQ(ActiveChildren(Service().Effect3DContainer()), 1);
  // An effect goes back to its pool after its particle system's duration.
  Advance(UIParticlePrefabs::EFFECT_SECONDS + 0.05);
  // The extra 0.05 s in the wait leaves a few frames for the return to the pool after the duration
  // itself has passed.
  EXPECT_EQ(ActiveChildren(&Effects()), 0);
  EXPECT_EQ(ActiveChildren(Service().Effect3DContainer()), 0);

  LogCapture log;
  eng::Task<void> silent = Service().SpawnParticleAsync(2, "StarIcon", "", eng::Vector3(0.f, 3.f, 0.f));
  Await(silent);
  EXPECT_TRUE(silent.IsCompletedSuccessfully());
  EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty());
  EXPECT_EQ(Service().IdleEffectCount(""), 0);
  EXPECT_FALSE(Service().HasTemplate(""));
}

}  // namespace
}  // namespace drops_test
