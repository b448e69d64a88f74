// The reward-item widget draws the resolved item: its sprite from the item atlas (custom data
// included) and its label.
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CoreLinks.h"
#include "game/core/IPlayerRules.h"
#include "game/data/RewardData.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/Item_Article.h"
#include "tests/game/ui/UiFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The player rules with the card collection still locked: card packs resolve to dice.
struct LockedCollection : IPlayerRules {
  int MaxDiceCount() override { return 30; }
  int RechargeDiceCount() override { return 1; }
  int MaxShieldCount() override { return 3; }
  LargeNumber CoinAmountFromMultiplier(const LargeNumber& multiplier) override { return multiplier; }
  void ActivateBooster(E_BoostType, int) override {}
  int StageClearRewardBonus() override { return 0; }
  bool IsCollectionUnlocked() override { return false; }
};

// The key given here comes back as the sprite's name, which the tests compare.
eng::SpriteAsset SpriteNamed(const std::string& name) {
  eng::SpriteAsset s;
  s.key = name;
  s.width = 64;
  s.height = 64;
  return s;
}

class Item_ArticleTest : public ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    auto& assets = Engine().Service<eng::Assets>();
    // item_Booster is registered beside item_Boost_CoinUp, so a widget that ignored the custom
    // data would find a sprite, but the wrong one. Shield has no sprite here, which the
    // missing-sprite test relies on.
    assets.RegisterAtlas("Atlas_Item", {SpriteNamed("item_Coin_A"), SpriteNamed("item_Dice"),
                                        SpriteNamed("item_Boost_CoinUp"), SpriteNamed("item_Booster")});
    // The atlas and its label must be in place before AtlasManager::Init runs, because the label
    // is how the manager is told of the atlas.
    assets.AddLabel(AtlasManager::ESSENTIAL_ATLAS_LABEL, "Atlas_Item");
    eng::Task<void> init = AtlasManager::Instance()->Init();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 1));
    CoreLinks::Get().rules = std::make_shared<LockedCollection>();
    canvas = &eng::RectTransform::Create("Canvas");
  }
  static GameData::RewardData Reward(E_ItemType type, int amount, std::string customData = "") {
    GameData::RewardData r;
    r.type = type;
    r.amount = amount;
    r.custom_data = std::move(customData);
    return r;
  }
  // Set anew by SetUp for each test; the widgets are built under it.
  eng::RectTransform* canvas = nullptr;
};

TEST_F(Item_ArticleTest, TheResolvedItemChoosesTheSpriteAndTheLabel) {
  // A row holds the reward and what the widget must show for it. 1500 is written out as "1,500",
  // while 25000 is shortened to "25K". Two CardPack_B become 400 dice, 200 for each pack, because
  // LockedCollection keeps the collection closed.
  struct Case {
    GameData::RewardData reward;
    E_ItemType shownType;
    const char* sprite;
    const char* label;
  } cases[] = {
      {Reward(E_ItemType::Booster, 30, "Boost_CoinUp"), E_ItemType::Booster, "item_Boost_CoinUp", "+30m"},
      {Reward(E_ItemType::Coin_A, 1500), E_ItemType::Coin_A, "item_Coin_A", "1,500"},
      {Reward(E_ItemType::Coin_A, 25000), E_ItemType::Coin_A, "item_Coin_A", "25K"},
      {Reward(E_ItemType::CardPack_B, 2), E_ItemType::Dice, "item_Dice", "400"},
  };
  for (const Case& c : cases) {
    Item_Article& article = Item_Article::Build(*canvas, "Article", {0.f, 0.f});
    article.SetItem(c.reward);
    // The widget reports the type after resolving, so the card pack answers Dice.
    EXPECT_EQ(article.GetItemType(), c.shownType) << c.label;
    // Has to be an ASSERT, since the next line reads through the pointer.
    ASSERT_NE(article.icon->GetSprite(), nullptr) << c.label;
    EXPECT_EQ(article.icon->GetSprite()->name, c.sprite);
    EXPECT_EQ(article.amountText->GetText(), c.label);
  }
}

TEST_F(Item_ArticleTest, AMissingSpriteKeepsTheOldOneWithAWarning) {
  Item_Article& article = Item_Article::Build(*canvas, "Article", {0.f, 0.f});
  article.SetItem(E_ItemType::Coin_A, 5);
  // Keeps the sprite itself, so the later check compares the same object and not just an equal
  // name.
  const eng::SpritePtr coin = article.icon->GetSprite();
  ui_test::LogCapture log;
  article.SetItem(E_ItemType::Shield, 2);
  EXPECT_EQ(article.icon->GetSprite(), coin);
  // The label and the type move on to the new item although the picture stays, so the three can
  // disagree after a missing sprite.
  EXPECT_EQ(article.amountText->GetText(), "2");
  EXPECT_EQ(article.GetItemType(), E_ItemType::Shield);
  EXPECT_TRUE(log.HasWarning("[Item_Article] Failed to get sprite for DisplayType: Shield"));
}

}  // namespace
