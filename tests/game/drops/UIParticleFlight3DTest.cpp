// Flights of 3D icons and the overlay camera's reference count.
#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Layers.h"
#include "engine/core/Engine.h"
#include "tests/game/drops/DropsTestSupport.h"

namespace drops_test {
namespace {

class UIParticleFlight3DTest : public DropsTest {
 protected:
  // Dereferences the camera that the set-up builds, so it is valid only after SetUpService().
  eng::Camera& Overlay() { return *Service().SystemCamera(); }
  static constexpr const char* DICE = "DiceForParticle";
  static constexpr const char* FX = "Fx_ItemMerge_ingame";
};

TEST_F(UIParticleFlight3DTest, DiceFlyOnTheParticleLayerHoldingTheCameraAndComeBackToTheirPool) {
  SetUpService();
  int calls = 0;
  const eng::Vector3 target{2.f, -6.f, 0.f};
  Service().SpawnParticle3D(
      3, DICE, FX, {0.f, 0.f, 0.f}, target, [&] { ++calls; }, true);
  // The overlay camera's object is a child of this container and stays active even while its
  // Camera component is off, so three icons make four active children. The loops over this
  // container skip it for the same reason.
  ASSERT_TRUE(RunUntil([&] { return ActiveChildren(Service().Particle3DContainer()) == 4; }, 1))
      << "three icons beside the camera";
  // Each flying icon holds one reference; the camera stays on the main camera's stack until the
  // last one is given back.
  EXPECT_EQ(Service().Active3DParticleCount(), 3);
  EXPECT_TRUE(Overlay().Enabled());
  EXPECT_TRUE(mainCamera->StackContains(Overlay()));
  const int layer = eng::Layers::NameToLayer("CurrencyParticle");
  for (const auto& child : Service().Particle3DContainer()->Children())
    if (child.get() != &Overlay().GetGameObject()) {
      EXPECT_EQ(child->Layer(), layer);
      // The layer has to reach the children as well: the overlay camera draws only this layer, so
      // a child left on the prefab's own layer would not be seen by it.
      EXPECT_EQ(child->Children().front()->Layer(), layer);
    }
  // Kept from before the arrival, while the effect is still idle; the position check below relies
  // on this same pooled object being the one played.
  eng::GameObject* effect = Service().Effect3DContainer()->Children().front().get();
  EXPECT_EQ(effect->Layer(), layer);
  EXPECT_EQ(effect->GetComponent<eng::ParticleSystem>()->RendererSortingOrder(), 10);

  // The overlay camera follows the main camera while it is on.
  mainCamera->GetTransform().SetPosition({0.f, -3.f, -10.f});
  // The camera copies the position during a frame, so one has to run before the two can be
  // compared.
  Frames(1);
  EXPECT_EQ(Overlay().GetTransform().Position(), mainCamera->GetTransform().Position());

  ASSERT_TRUE(RunUntil([&] { return ActiveChildren(Service().Effect3DContainer()) == 1; }, 2));
  EXPECT_NEAR(glm::length(effect->GetTransform().Position() - target), 0.f, 1e-3f) << "the effect plays at the target";
  ASSERT_TRUE(RunUntil([&] { return calls == 1; }, 2));
  EXPECT_EQ(Service().IdleIcon3DCount(DICE), 3);
  EXPECT_EQ(Service().Active3DParticleCount(), 0);
  // The third icon's return brings the count to 0, which both switches the camera off and takes it
  // off the main camera's stack.
  EXPECT_FALSE(Overlay().Enabled());
  EXPECT_FALSE(mainCamera->StackContains(Overlay()));
  for (const auto& child : Service().Particle3DContainer()->Children())
    if (child.get() != &Overlay().GetGameObject()) {
      EXPECT_FALSE(child->ActiveSelf());
      EXPECT_EQ(child->GetTransform().LocalPosition(), eng::Vector3(0.f));
      EXPECT_EQ(child->GetTransform().LocalScale(), eng::Vector3(1.f));
    }
  // Further frames after the landing would reveal a callback that runs again.
  Frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(UIParticleFlight3DTest, NoIconsEmptyKeysAndLostIconsStillEndTheFlightOnce) {
  SetUpService();
  LogCapture log;
  // Count 0: the templates still load and one effect is made; no icon flies.
  int none = 0;
  Service().SpawnParticle3D(0, DICE, FX, eng::Vector3(0.f), [&] { ++none; });
  Advance(0.2);
  EXPECT_EQ(none, 1);
  EXPECT_TRUE(Service().HasTemplate(DICE));
  // The effect pool is filled even when no icon flies, which makes a flight of 0 a way to prepare
  // effects ahead of time.
  EXPECT_EQ(Service().IdleEffect3DCount(FX), 1);
  EXPECT_FALSE(Overlay().Enabled());

  // An empty icon key fails the spawn; the callback runs once and the awaitable completes.
  int empty = 0;
  Service().SpawnParticle3D(2, "", FX, eng::Vector3(0.f), [&] { ++empty; });
  eng::Task<void> awaited = Service().SpawnParticle3DAsync(2, "", FX, eng::Vector3(0.f));
  Advance(0.2);
  EXPECT_EQ(empty, 1);
  // The failed spawn is logged and the task still succeeds, so a caller awaiting it cannot learn
  // of the failure from the task. The two errors counted next are one from the callback form and
  // one from this one.
  EXPECT_TRUE(awaited.IsCompletedSuccessfully());
  EXPECT_EQ(log.Count("UIParticleManager 3D Error: ", eng::LogLevel::Error), 2);

  // A missing start element ends the callback form once too.
  int noStart = 0;
  Service().SpawnParticle3D(2, DICE, FX, static_cast<eng::RectTransform*>(nullptr), eng::Vector3(0.f),
                            [&] { ++noStart; });
  Advance(0.1);
  EXPECT_EQ(noStart, 1);

  // An icon destroyed in flight gives back its camera reference.
  int lost = 0;
  Service().SpawnParticle3D(2, DICE, FX, eng::Vector3(0.f), eng::Vector3(0.f, -5.f, 0.f), [&] { ++lost; });
  // Waits until both icons hold their reference; destroying one earlier would not test that a held
  // reference is given back.
  ASSERT_TRUE(RunUntil([&] { return Service().Active3DParticleCount() == 2; }, 1));
  for (const auto& child : Service().Particle3DContainer()->Children())
    if (child->ActiveSelf() && child.get() != &Overlay().GetGameObject()) {
      eng::Destroy(child.get());
      // Only one icon is destroyed, and the walk ends there because the container's children may
      // change with it. The other icon finishes its flight, and the callback still runs once for
      // the pair.
      break;
    }
  ASSERT_TRUE(RunUntil([&] { return lost == 1; }, 3));
  EXPECT_TRUE(log.HasError("3D Animation Error: "));
  // Both references are gone, the one of the icon that landed and the one of the icon that was
  // lost. A leaked one would keep the overlay camera on for good.
  EXPECT_EQ(Service().Active3DParticleCount(), 0);
  EXPECT_FALSE(Overlay().Enabled());
}

TEST_F(UIParticleFlight3DTest, TheCameraCountNeverGoesBelowZeroAndFollowsSceneLoads) {
  Service().Enable3DParticleCamera();  // before the camera exists it only counts
  SetUpService();
  // A reference taken before the set-up does not switch the new camera on by itself.
  EXPECT_FALSE(Overlay().Enabled());
  Service().Disable3DParticleCameraIfPossible();
  // One take is followed by two releases: the count goes from 1 to 0 and stays there. At -1 the
  // next take would only reach 0, and the camera would stay off while an icon needs it.
  Service().Disable3DParticleCameraIfPossible();
  EXPECT_EQ(Service().Active3DParticleCount(), 0);

  Service().Enable3DParticleCamera();
  EXPECT_TRUE(Overlay().Enabled());
  EXPECT_TRUE(mainCamera->StackContains(Overlay()));
  Service().Disable3DParticleCameraIfPossible();
  Service().Disable3DParticleCameraIfPossible();  // two releases after one take
  EXPECT_EQ(Service().Active3DParticleCount(), 0);
  EXPECT_FALSE(Overlay().Enabled());
  EXPECT_FALSE(mainCamera->StackContains(Overlay()));

  // A scene load while references are held stacks the camera on the new main camera.
  Service().Enable3DParticleCamera();
  eng::Camera* next = nullptr;
  Engine().RegisterScene("Next", [&](eng::Scene&) {
    next = &MakeMainCamera("Next Camera");
    next->GetTransform().SetPosition({0.f, -20.f, -10.f});
  });
  // The old main camera goes with its scene, and its camera stack with it. The service has to find
  // the new camera and stack the overlay on it while the reference is still held.
  Engine().LoadScene("Next");
  Frames(2);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->StackContains(Overlay()));
  EXPECT_TRUE(Overlay().Enabled());
  // The overlay also moves to the new camera at (0, -20, -10); left at the old position it would
  // draw the icons displaced.
  EXPECT_EQ(Overlay().GetTransform().Position(), next->GetTransform().Position());
  EXPECT_NE(Service().SystemCamera(), nullptr) << "kept across the load";
}

}  // namespace
}  // namespace drops_test
