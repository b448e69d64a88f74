/*
 * Runs a keyed pool of prefab instances through its whole life: load, hand out, reuse, release and
 * failure. The fixture registers one prefab whose builder counts its runs, so a test can tell an
 * instance being built from an asset being loaded, which the asset service counts itself.
 * Asynchronous requests are driven by running frames until their task completes. An instance
 * counts as free while it is inactive, so the tests steer reuse by switching objects on and off
 * between requests.
 */
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/drops/PoolManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <string>

namespace {

class PoolManagerTest : public testing_support::EngineTest {
 protected:
  PoolManagerTest() {
    assets.RegisterPrefab("CoinForDrop", [this](eng::Transform* parent) -> eng::GameObject& {
      ++built;
      return eng::GameObject::Create("Coin", parent);
    });
    pool = &PoolManager::Build();
  }
  // Runs frames for at most 2 s until the request completes. Result() rethrows a failed load, so
  // tests that expect a failure keep the task themselves instead of calling this.
  eng::GameObject* GetAsync(const std::string& key, eng::Transform* parent = nullptr) {
    eng::Task<eng::GameObject*> t = pool->GetAsync(key, parent);
    EXPECT_TRUE(RunUntil([&] { return t.IsCompleted(); }, 2));
    return t.Result();
  }

  eng::Assets& assets = Engine().Service<eng::Assets>();
  PoolManager* pool = nullptr;
  int built = 0;
  testing_support::LogCapture logs;
};

}  // namespace

TEST_F(PoolManagerTest, InactiveInstancesAreHandedOutAgainInCreationOrderAndDoNotUseOnesAreSkipped) {
  eng::GameObject& parent = eng::GameObject::Create("Drops");
  eng::GameObject* a = GetAsync("CoinForDrop", &parent.GetTransform());
  EXPECT_EQ(a->GetTransform().Parent(), &parent.GetTransform());
  EXPECT_TRUE(a->ActiveSelf()) << "a new instance comes as the asset built it; the caller places it";
  eng::GameObject* b = GetAsync("CoinForDrop");
  EXPECT_NE(a, b) << "the first is still in use";
  EXPECT_EQ(b->GetTransform().Parent(), nullptr);

  a->SetActive(false);
  b->SetActive(false);
  // Being free is judged by the active flag alone, and Get leaves that flag off. The caller has to
  // activate what it receives; until then the next request would be given the same object. That is
  // why a is switched on before the next line asks for b.
  EXPECT_EQ(&pool->Get("CoinForDrop", &parent.GetTransform()), a) << "the first free one, unchanged";
  EXPECT_FALSE(a->ActiveSelf());
  a->SetActive(true);
  EXPECT_EQ(GetAsync("CoinForDrop"), b);
  EXPECT_EQ(pool->Instances("CoinForDrop").size(), 2u);
  EXPECT_EQ(assets.LoadsStarted("CoinForDrop"), 1) << "loaded once";

  // A free instance renamed "DoNotUse" stays out; a new one is made instead.
  a->SetActive(false);
  a->SetName("DoNotUse");
  // With b active, the renamed a is the only inactive instance, so a third one can only come from
  // a having been skipped. The list still holds a, which makes the size 3 and not 2.
  b->SetActive(true);
  eng::GameObject* c = GetAsync("CoinForDrop");
  EXPECT_NE(c, a);
  EXPECT_EQ(pool->Instances("CoinForDrop").size(), 3u);
}

TEST_F(PoolManagerTest, LoadKeepsTheAssetSoGetNeedsNoNewLoadAndReleaseForgetsTheKey) {
  pool->Load("", true);
  pool->Load("", false);
  Frames(2);
  EXPECT_FALSE(pool->IsLoaded(""));

  pool->Load("CoinForDrop", false);
  Frames(2);
  EXPECT_TRUE(pool->IsLoaded("CoinForDrop"));
  EXPECT_EQ(built, 0) << "no instance without instantiate";
  eng::GameObject& first = pool->Get("CoinForDrop");
  EXPECT_EQ(built, 1);
  EXPECT_EQ(assets.LoadsStarted("CoinForDrop"), 1) << "Get instantiates without a new load";
  // Load took the one reference and Get adds none, however many instances are made, so a single
  // Release is enough to bring the count to 0.
  EXPECT_EQ(assets.ReferenceCount("CoinForDrop"), 1);

  pool->Release("CoinForDrop");
  EXPECT_FALSE(pool->IsLoaded("CoinForDrop"));
  EXPECT_TRUE(pool->Instances("CoinForDrop").empty()) << "instances stay in the scene, untracked";
  EXPECT_TRUE(first.IsAlive());
  EXPECT_EQ(assets.ReferenceCount("CoinForDrop"), 0);
  // Switched off so that it would qualify for reuse if the pool still tracked it. Getting a
  // different object proves that Release dropped the list, and the second load proves that it
  // dropped the asset too.
  first.SetActive(false);
  eng::GameObject& again = pool->Get("CoinForDrop");
  EXPECT_NE(&again, &first) << "a new list: the old instance is not handed out";
  EXPECT_EQ(assets.LoadsStarted("CoinForDrop"), 2);

  // The key is already loaded with one active instance, so this load adds a second one behind it,
  // at index 1.
  pool->Load("CoinForDrop", true);
  Frames(1);
  ASSERT_EQ(pool->Instances("CoinForDrop").size(), 2u);
  EXPECT_FALSE(pool->Instances("CoinForDrop")[1]->ActiveSelf()) << "Load's instance waits inactive";
  pool->ReleaseAll();
  EXPECT_EQ(assets.ReferenceCount("CoinForDrop"), 0);
}

TEST_F(PoolManagerTest, AFailedLoadFailsTheRequestAndTheNextRequestLoadsAgain) {
  assets.FailKey("CoinForDrop", "disk on fire");
  eng::Task<eng::GameObject*> failed = pool->GetAsync("CoinForDrop");
  ASSERT_TRUE(RunUntil([&] { return failed.IsCompleted(); }, 2));
  EXPECT_THROW(failed.Result(), eng::AssetLoadFailed);
  EXPECT_THROW(pool->Get("CoinForDrop"), eng::AssetLoadFailed);
  // Load has no result to carry the failure, so it logs an error, whereas Get throws and GetAsync
  // fails its task.
  pool->Load("CoinForDrop", true);
  Frames(2);
  EXPECT_TRUE(logs.HasError("[PoolManager] Load failed for key CoinForDrop"));
  EXPECT_FALSE(pool->IsLoaded("CoinForDrop"));

  assets.ClearFailure("CoinForDrop");
  EXPECT_NE(GetAsync("CoinForDrop"), nullptr) << "the failure was not kept";
  EXPECT_THROW(pool->Get("NoSuchKey"), eng::AssetNotFound);
}

TEST_F(PoolManagerTest, RequestsArrivingWhileTheAssetLoadsShareTheLoadAndEachGetAnInstance) {
  // Three frames of latency leave the load pending when the second request arrives one frame
  // later.
  assets.SetLatency("CoinForDrop", eng::LoadLatency::Frames(3));
  eng::Task<eng::GameObject*> a = pool->GetAsync("CoinForDrop");
  Frames(1);
  eng::Task<eng::GameObject*> b = pool->GetAsync("CoinForDrop");
  ASSERT_TRUE(RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }, 2));
  EXPECT_NE(a.Result(), b.Result());
  EXPECT_EQ(assets.LoadsStarted("CoinForDrop"), 1);
  EXPECT_EQ(pool->Instances("CoinForDrop").size(), 2u);

  eng::GameObject& parent = eng::GameObject::Create("Gone");
  assets.SetLatency("CoinForDrop", eng::LoadLatency::Frames(0));
  // Forgets the asset so that the next request has to load again; with the asset still held, the
  // two-frame latency would not apply and the parent could not vanish during the wait.
  pool->Release("CoinForDrop");
  assets.SetLatency("CoinForDrop", eng::LoadLatency::Frames(2));
  eng::Task<eng::GameObject*> orphan = pool->GetAsync("CoinForDrop", &parent.GetTransform());
  // The parent dies while the load is pending. The request then fails instead of handing back an
  // instance without its parent.
  eng::DestroyImmediate(parent);
  ASSERT_TRUE(RunUntil([&] { return orphan.IsCompleted(); }, 2));
  EXPECT_THROW(orphan.Result(), eng::MissingReference);
}
