/*
 * Tests sprite lookup by atlas and name in AtlasManager, and prefab templates in CacheManager. The
 * fixture registers three small atlases and runs the manager's Init; two carry the essential label
 * and are ready afterwards, while the third is loaded on demand. The tests then look at what is
 * cached, how often the asset service really started a load, and what remains after a failure or
 * an unload.
 */
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/data/CollectionEventData.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/CacheManager.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

namespace {

eng::SpriteAsset SpriteNamed(const std::string& name) {
  eng::SpriteAsset s;
  s.key = name;
  s.width = 64;
  s.height = 64;
  return s;
}

// Registration and labels come before Init, which loads the atlases by label.
class AtlasCacheTest : public ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    auto& assets = Engine().Service<eng::Assets>();
    assets.RegisterAtlas("Atlas_Item",
                         {SpriteNamed("item_Coin_A"), SpriteNamed("item_Dice"), SpriteNamed("item_Booster"),
                          SpriteNamed("Item_Shield"), SpriteNamed("item_Crystal(Clone)")});
    assets.RegisterAtlas("Atlas_Card", {SpriteNamed("Card_101")});
    // Gets no label, so it is not loaded by Init; the loading and unloading tests rely on that.
    assets.RegisterAtlas("Atlas_Npc", {SpriteNamed("Npc_Guide")});
    assets.AddLabel(AtlasManager::ESSENTIAL_ATLAS_LABEL, "Atlas_Item");
    assets.AddLabel(AtlasManager::ESSENTIAL_ATLAS_LABEL, "Atlas_Card");
    // Init is asynchronous, so frames are run until it has finished and lookups can be answered at
    // once in the test bodies.
    eng::Task<void> init = Atlases().Init();
    EXPECT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 1));
  }
  AtlasManager& Atlases() { return *AtlasManager::Instance(); }
};

TEST_F(AtlasCacheTest, LookupsFallBackOnLetterCaseAndTheCloneSuffixAndCacheUnderTheRequest) {
  // The capitalised try.
  auto shield = Atlases().GetSprite(E_AtlasType::Item, "item_Shield");
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->name, "Item_Shield");
  // The cache key is the atlas name, an underscore and the name as requested, although the sprite
  // found is "Item_Shield". Asking again with the same spelling therefore skips the fallback
  // tries.
  EXPECT_TRUE(Atlases().HasCachedSprite("Atlas_Item_item_Shield"));
  EXPECT_EQ(Atlases().GetSprite("Atlas_Item", "item_Shield"), shield);
  // The "(Clone)" suffix, by the first try and in any letter case by the scan.
  ASSERT_NE(Atlases().GetSprite(E_AtlasType::Item, "item_Crystal"), nullptr);
  ASSERT_NE(Atlases().GetSprite(E_AtlasType::Item, "ITEM_CRYSTAL"), nullptr);
  // Misses yield none and are not cached.
  ui_test::LogCapture log;
  // Because a miss is not stored, a sprite that turns up later can still be found under this name.
  EXPECT_EQ(Atlases().GetSprite(E_AtlasType::Item, "item_Nothing"), nullptr);
  EXPECT_FALSE(Atlases().HasCachedSprite("Atlas_Item_item_Nothing"));
  EXPECT_TRUE(log.Contains("[AtlasManager] Sprite not found. Atlas: Atlas_Item, Sprite: item_Nothing"));
  EXPECT_EQ(Atlases().GetSprite(E_AtlasType::Item, ""), nullptr);
}

TEST_F(AtlasCacheTest, ItemAndCardSprites) {
  // Sprite names are built from a prefix and the value: "item_" with the enum's name here, "Card_"
  // with the index 101 further down.
  EXPECT_EQ(Atlases().GetItemSprite(E_ItemType::Coin_A)->name, "item_Coin_A");
  EXPECT_EQ(Atlases().GetItemSprite(E_ItemType::Booster, "")->name, "item_Booster");
  ui_test::LogCapture log;
  EXPECT_EQ(Atlases().GetItemSprite(E_ItemType::Booster, "Boost_Missing"), nullptr);
  EXPECT_TRUE(
      log.Contains("[AtlasManager] Failed to find booster sprite: 'item_Boost_Missing'. Searching in atlas..."));
  // Five is the number of sprites the fixture registers for this atlas.
  EXPECT_TRUE(log.Contains("[AtlasManager] Atlas 'Atlas_Item' contains 5 sprites:"));
  GameData::CollectionEventData card;
  card.index = 101;
  EXPECT_EQ(Atlases().GetCardSprite(card)->name, "Card_101");
}

// Follows an on-demand atlas from two overlapping requests to its unloading, then tries an atlas
// that is not held by a handle and one that does not exist.
TEST_F(AtlasCacheTest, TheNpcAtlasLoadsOnceForConcurrentRequestsAndUnloadsWithItsCachedSprites) {
  auto& assets = Engine().Service<eng::Assets>();
  EXPECT_FALSE(Atlases().IsLoaded("Atlas_Npc"));
  auto first = Atlases().LoadAtlas("Atlas_Npc");
  // Requested before the first load has finished, so it has to join that load; the count of 1
  // below proves it did.
  auto second = Atlases().LoadAtlas("Atlas_Npc");
  ASSERT_TRUE(RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 1));
  EXPECT_EQ(assets.LoadsStarted("Atlas_Npc"), 1);
  ASSERT_NE(first.Result(), nullptr);
  EXPECT_EQ(first.Result(), second.Result());
  ASSERT_NE(Atlases().GetSprite(E_AtlasType::Npc, "Npc_Guide"), nullptr);
  EXPECT_NE(eng::SpriteRegistry::Get().FindAtlas("Atlas_Npc"), nullptr);

  Atlases().UnloadAtlas("Atlas_Npc");
  // The cached sprites go with their atlas. Otherwise the lookup below would still return a sprite
  // from an atlas that has been unloaded.
  EXPECT_FALSE(Atlases().HasCachedSprite("Atlas_Npc_Npc_Guide"));
  EXPECT_EQ(Atlases().GetSprite(E_AtlasType::Npc, "Npc_Guide"), nullptr);
  EXPECT_EQ(assets.ReferenceCount("Atlas_Npc"), 0);

  ui_test::LogCapture log;
  Atlases().UnloadAtlas("Atlas_Item");  // a label atlas has no handle
  EXPECT_TRUE(log.Contains("[AtlasManager] Atlas not found for unload: Atlas_Item"));
  // The refused unload leaves the atlas and its sprites usable.
  EXPECT_NE(Atlases().GetSprite(E_AtlasType::Item, "item_Dice"), nullptr);

  // A failed load is remembered.
  auto missing = Atlases().LoadAtlas("Atlas_Missing");
  ASSERT_TRUE(RunUntil([&] { return missing.IsCompleted(); }, 1));
  EXPECT_EQ(missing.Result(), nullptr);
  auto again = Atlases().LoadAtlas("Atlas_Missing");
  ASSERT_TRUE(RunUntil([&] { return again.IsCompleted(); }, 1));
  EXPECT_EQ(again.Result(), nullptr);
}

// Asks through the sprite registry instead of the manager. The atlas is not loaded yet, so the
// answer comes later through the callback.
TEST_F(AtlasCacheTest, LateAtlasRequestsAreAnswered) {
  eng::SpriteAtlasPtr given;
  bool answered = false;
  eng::SpriteRegistry::Get().RequestAtlas("Atlas_Npc", [&](eng::SpriteAtlasPtr atlas) {
    given = atlas;
    answered = true;
  });
  ASSERT_TRUE(RunUntil([&] { return answered; }, 1));
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->Name(), "Atlas_Npc");
}

// Caches the loaded template and not the instances: each request creates its own object, under the
// given parent or at the root.
TEST_F(AtlasCacheTest, CacheManagerLoadsATemplateOnceAndMakesFreshInstances) {
  auto& assets = Engine().Service<eng::Assets>();
  assets.RegisterPrefab("Thruster", [](eng::Transform* parent) -> eng::GameObject& {
    return eng::GameObject::Create("Thruster", parent);
  });
  CacheManager& cache = *CacheManager::Instance();
  auto a = cache.GetAsync("Thruster");
  ASSERT_TRUE(RunUntil([&] { return a.IsCompleted(); }, 1));
  auto b = cache.GetAsync("Thruster");
  ASSERT_TRUE(b.IsCompleted());  // no new load
  EXPECT_EQ(assets.LoadsStarted("Thruster"), 1);
  EXPECT_NE(a.Result(), b.Result());
  EXPECT_EQ(a.Result()->Parent(), nullptr);
  eng::GameObject& parent = eng::GameObject::Create("Parent");
  auto c = cache.GetAsync("Thruster", &parent.GetTransform());
  EXPECT_EQ(c.Result()->Parent(), &parent);

  // A failed load keeps an empty template: every request fails without loading again.
  auto bad = cache.GetAsync("LeftBlockCount");
  ASSERT_TRUE(RunUntil([&] { return bad.IsCompleted(); }, 1));
  EXPECT_TRUE(bad.IsFaulted());
  // Loaded here means that the load was tried and its result kept, even an empty one. It does not
  // promise that GetAsync will succeed.
  EXPECT_TRUE(cache.IsLoaded("LeftBlockCount"));
  auto bad2 = cache.GetAsync("LeftBlockCount");
  EXPECT_TRUE(bad2.IsFaulted());
}

}  // namespace
