#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/Const.h"
#include "game/data/Balancing.h"
#include "game/hud/star/StarLvUpPopup.h"
#include "game/hud/star/StarRewardPopup.h"
#include "game/hud/star/UpgradeCard.h"
#include "game/hud/star/UpgradePopup.h"
#include "game/ui/Item_Article.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/WorldImage.h"
#include "tests/game/hud/star/StarTestSupport.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using star_test::StarTest;

class UpgradePopupTest : public StarTest {
 protected:
  void SetUp() override {
    StarTest::SetUp();
    SetCoins(100000000);
    UsePopupLayer();
  }
  UpgradePopup* OpenUpgrade() {
    auto* popup = Open<UpgradePopup>(UpgradePopup::KEY);
    if (popup)
      popup->SetStarFlight([this](eng::RectTransform* target, std::function<void()> landed) {
        targets.push_back(target);
        flights.push_back(std::move(landed));
      });
    return popup;
  }
  static UpgradeCard& Card(UpgradePopup& popup, E_DrillParts part) {
    for (const auto& ref : popup.cardList)
      if (ref.TryGet()->parts == part) return *ref.TryGet();
    throw std::logic_error("no card");
  }
  void Buy(UpgradePopup& popup, E_DrillParts part) { Click(&Card(popup, part).GetGameObject()); }
  void Land(size_t i) {
    ASSERT_LT(i, flights.size());
    flights[i]();
  }
  static bool Active(const eng::Ref<eng::GameObject>& ref) { return ref.TryGet() && ref.TryGet()->ActiveInHierarchy(); }
  static double Number(const std::string& text) {
    std::string digits;
    for (char c : text)
      if (c != ',') digits += c;
    return std::stod(digits);
  }

  std::vector<std::function<void()>> flights;
  std::vector<eng::RectTransform*> targets;
};

TEST_F(UpgradePopupTest, APurchaseReachingARewardHandsOverToTheLevelUpAndTheTrack) {
  SetStarRows({{7, 11}, {12, 12}});
  record->StarCount = 6;
  record->StarRewardPaidCount = 6;
  record->DrillRecord.UpgradeMap[E_DrillParts::Body] = 2;
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  eng::Ref<UpgradePopup> upgrade(popup);
  Buy(*popup, E_DrillParts::Body);
  EXPECT_EQ(Level(E_DrillParts::Body), 3);
  EXPECT_EQ(record->StarCount, 7);
  EXPECT_EQ(record->StarRewardPaidCount, 7);  // paid with the purchase
  EXPECT_TRUE(Active(popup->preventTouch));
  // The token and the star fly together; nothing opens before the star lands.
  ASSERT_EQ(flights.size(), 1u);
  EXPECT_EQ(targets[0], popup->starTarget.TryGet());
  Advance(1.5);
  EXPECT_FALSE(IsOpen(StarLvUpPopup::KEY));
  Land(0);

  std::vector<std::string> order;
  auto note = [&](const std::string& what, bool now) {
    if (now && std::find(order.begin(), order.end(), what) == order.end()) order.push_back(what);
  };
  eng::Ref<StarLvUpPopup> lvUp;
  eng::Ref<StarRewardPopup> track;
  bool curtainSeen = false, lvUpSeen = false;
  std::vector<std::string> lvUpShows;  // the level-up's texts once it has started
  bool lvUpCloses = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (eng::GameObject* go = Layer().GetPopup(StarLvUpPopup::KEY); go && !lvUp) {
          lvUp = go->GetComponent<StarLvUpPopup>();
          lvUpCloses = go->GetTransform().Find("Panel") != nullptr || go->GetComponentInChildren<eng::Button>();
        }
        if (StarLvUpPopup* shown = lvUp.TryGet(); shown && lvUpShows.empty() && !shown->levelText->GetText().empty())
          lvUpShows = {shown->levelText->GetText(), shown->levelDescText->GetText(), shown->rewardText->GetText()};
        if (eng::GameObject* go = Layer().GetPopup(StarRewardPopup::KEY); go && !track) {
          track = go->GetComponent<StarRewardPopup>();
        }
        lvUpSeen = lvUpSeen || static_cast<bool>(lvUp);
        note("level-up", static_cast<bool>(lvUp));
        curtainSeen = curtainSeen || Layer().IsShowTransition();
        note("curtain", Layer().IsShowTransition());
        note("track", static_cast<bool>(track));
        note("upgrade closed", !upgrade);
        note("curtain lifted", curtainSeen && !Layer().IsShowTransition());
        note("level-up closed", lvUpSeen && !lvUp);
        note("reward", IsOpen(RewardPopup::KEY));
        return IsOpen(RewardPopup::KEY);
      },
      15));
  EXPECT_EQ(order, (std::vector<std::string>{"level-up", "curtain", "track", "upgrade closed", "curtain lifted",
                                             "level-up closed", "reward"}));
  // The level-up shows the new star count on its star, the level, and the bonus it reaches; it
  // has nothing that would close it before the star has flown.
  EXPECT_EQ(lvUpShows, (std::vector<std::string>{"7", "Level 7", "Max Dice"}));
  EXPECT_FALSE(lvUpCloses);
  ASSERT_TRUE(track);
  EXPECT_EQ(track.TryGet()->previousStarCount, 6);
  auto* rewards = Layer().GetPopup(RewardPopup::KEY)->GetComponent<RewardPopup>();
  ASSERT_EQ(rewards->RowCount(), 1);
  EXPECT_EQ(rewards->Rows()[0].TryGet()->GetItemType(), E_ItemType::Coin_A);
  // The saved record holds the star, the level, the starter card and the paid mark.
  Frames(2);
  const nlohmann::json stored = StoredRecord();
  EXPECT_EQ(stored.at("StarCount"), 7);
  EXPECT_EQ(stored.at("StarRewardPaidCount"), 7);
}

TEST_F(UpgradePopupTest, APurchaseWithoutARewardOnlyMovesTheSlider) {
  SetStarRows({{12, 11}});
  record->StarCount = 6;
  record->StarRewardPaidCount = 6;
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  EXPECT_NEAR(popup->myStarSlider.TryGet()->Value(), 6.f / 12.f, 1e-4);
  // The opening: the whole drill in the drill image, one part of the second model per card, each
  // on a layer of its own.
  ASSERT_EQ(popup->drillImage.TryGet()->WorldObjects().size(), 1u);
  EXPECT_EQ(popup->drillImage.TryGet()->WorldObjects()[0]->Layer(), eng::Layers::NameToLayer("ObjForUI"));
  const std::map<E_DrillParts, std::string> names{{E_DrillParts::Body, "Body"},
                                                  {E_DrillParts::Booster, "Booster"},
                                                  {E_DrillParts::Core, "Core"},
                                                  {E_DrillParts::Drill, "Drill Bit"}};
  for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill}) {
    // Each card names its part.
    const eng::Transform* name = Card(*popup, part).GetTransform().Find("PartName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetGameObject().GetComponent<eng::Text>()->GetText(), names.at(part));
    const auto objects = Card(*popup, part).GetIcon()->WorldObjects();
    ASSERT_EQ(objects.size(), 1u) << EnumToString(part);
    EXPECT_EQ(objects[0]->Name(), EnumToString(part));
    EXPECT_EQ(objects[0]->Layer(), eng::Layers::NameToLayer("ObjForUI_" + std::string(EnumToString(part))));
  }
  EXPECT_EQ(popup->atkText.TryGet()->GetText(), AlphabeticNotationExtension::ToAlphabet(Balancing::GetDrillAtk()));
  Buy(*popup, E_DrillParts::Body);
  EXPECT_FALSE(Active(popup->preventTouch));
  Land(0);
  Advance(0.6);
  EXPECT_NEAR(popup->myStarSlider.TryGet()->Value(), 7.f / 12.f, 1e-4);
  Advance(2);
  EXPECT_FALSE(IsOpen(StarLvUpPopup::KEY));
  EXPECT_FALSE(IsOpen(StarRewardPopup::KEY));
  EXPECT_TRUE(IsOpen(UpgradePopup::KEY));
  EXPECT_TRUE(logs.Contains("[UpgradePopup] ❌ Reward not achieved yet. After: 7 < Threshold: 12"));
}

// Every card's view draws its own part: in the cards' copy of the drill exactly that part's model is
// active on the layers its camera renders, and the camera is on and aimed at it. The copy is never
// switched by levels, so the card of a part below level 5 still shows the model it upgrades to.
TEST_F(UpgradePopupTest, EachCardsViewShowsItsPartModelFramedByItsOwnCamera) {
  record->DrillRecord.UpgradeMap[E_DrillParts::Body] = 2;
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill}) {
    SCOPED_TRACE(EnumToString(part));
    WorldImage& image = *Card(*popup, part).GetIcon();
    const auto objects = image.WorldObjects();
    ASSERT_EQ(objects.size(), 1u);
    eng::GameObject& model = *objects[0];
    EXPECT_TRUE(model.ActiveInHierarchy());
    eng::Camera* camera = image.ObjectCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Enabled());
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_NE(image.RenderTexture(), nullptr);
    // What the camera sees of the copy: the part's own meshes and nothing else.
    eng::GameObject& copy = *model.Parent();
    int seen = 0;
    for (const eng::MeshRenderer* renderer : copy.GetComponentsInChildren<eng::MeshRenderer>(false)) {
      const eng::GameObject& go = renderer->GetGameObject();
      if (!(camera->CullingMask() & (1 << go.Layer()))) continue;
      ++seen;
      EXPECT_TRUE(&go == &model || go.GetTransform().IsChildOf(model.GetTransform())) << go.Name();
    }
    EXPECT_GE(seen, 1);
    // Aimed at it: the model's centre in the middle of the view, in front of the camera.
    const eng::Bounds& bounds = model.GetComponent<eng::MeshFilter>()->GetMesh()->GetBounds();
    const eng::Vector3 centre(model.GetTransform().LocalToWorldMatrix() * eng::Vector4(bounds.center, 1.f));
    const eng::Vector3 v = camera->WorldToViewportPoint(centre);
    EXPECT_NEAR(v.x, 0.5f, 0.01f);
    EXPECT_NEAR(v.y, 0.5f, 0.01f);
    EXPECT_GT(v.z, 0.f);
  }
}

TEST_F(UpgradePopupTest, BodyAtFiveEvolvesAndFliesItsStarWhenTheAnimationEnds) {
  SetStarRows({{30, 11}});
  record->StarCount = 5;
  record->DrillRecord.UpgradeMap[E_DrillParts::Body] = 4;
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  const std::string attack = popup->atkText.TryGet()->GetText();
  EXPECT_TRUE(Active(Card(*popup, E_DrillParts::Booster).lockIcon));
  Buy(*popup, E_DrillParts::Body);
  EXPECT_TRUE(popup->GetGameObject().GetComponent<eng::Animator>()->IsInState("Evolve"));
  // The other three cards open at once.
  for (E_DrillParts part : {E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill})
    EXPECT_FALSE(Active(Card(*popup, part).lockIcon));
  EXPECT_TRUE(flights.empty());
  Advance(1.4);
  EXPECT_TRUE(flights.empty());
  Advance(0.2);
  EXPECT_EQ(flights.size(), 1u);
  // An evolve animates no attack.
  EXPECT_EQ(popup->atkText.TryGet()->GetText(), attack);
}

TEST_F(UpgradePopupTest, TheLastPartsEvolveRevealsTheUnlimitedAreaASecondAfterItEnds) {
  SetStarRows({{40, 11}});
  record->StarCount = 20;
  for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core})
    record->DrillRecord.UpgradeMap[part] = 5;
  record->DrillRecord.UpgradeMap[E_DrillParts::Drill] = 4;
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  eng::Animator& view = *popup->upgradeViewAnimator.TryGet();
  EXPECT_TRUE(view.IsInState("Idle"));
  EXPECT_FALSE(popup->infinityUpgradeButton.TryGet()->GetGameObject().ActiveSelf());
  Buy(*popup, E_DrillParts::Drill);
  ASSERT_TRUE(RunUntil([&] { return !flights.empty(); }, 3));  // EvolveDone
  Advance(0.9);
  EXPECT_FALSE(view.IsInState("Show"));
  Advance(0.15);
  EXPECT_TRUE(view.IsInState("Show"));
  EXPECT_TRUE(popup->infinityUpgradeButton.TryGet()->GetGameObject().ActiveSelf());
  // Opened again later, the area is already there.
  popup->OnClickClose();
  Frames(30);
  popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->upgradeViewAnimator.TryGet()->IsInState("InfinityIdle"));
}

TEST_F(UpgradePopupTest, ASecondQuickPurchaseCountsUpFromTheFirstPurchasesAttack) {
  SetStarRows({{40, 11}});
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  eng::Text& atk = *popup->atkText.TryGet();
  const double atk0 = Number(atk.GetText());
  Buy(*popup, E_DrillParts::Body);
  const double atk1 = Balancing::GetDrillAtk().ToDouble();
  ASSERT_GT(atk1, atk0);
  Advance(0.5);
  Buy(*popup, E_DrillParts::Body);
  const double atk2 = Balancing::GetDrillAtk().ToDouble();
  ASSERT_GT(atk2, atk1);
  // The first token lands at 0.98 s and counts up from atk0; the second lands while that
  // animation runs, finishes it and counts up from atk1.
  ASSERT_TRUE(RunUntil([&] { return Number(atk.GetText()) > atk0; }, 2));
  Advance(0.55);  // the second token has landed and its count-up has begun
  double lowest = Number(atk.GetText());
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    lowest = std::min(lowest, Number(atk.GetText()));
  }
  EXPECT_GE(lowest, std::floor(atk1));
  EXPECT_EQ(atk.GetText(), AlphabeticNotationExtension::ToAlphabet(Balancing::GetDrillAtk()));
  EXPECT_EQ(atk.GetTransform().LocalScale(), eng::Vector3(1.f));
}

TEST_F(UpgradePopupTest, AllRewardsReachedAndAnUnorderedTable) {
  // Every reward reached: a full slider and no hand-over.
  SetStarRows({{3, 11}});
  record->StarCount = 6;
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(popup->myStarSlider.TryGet()->Value(), 1.f);
  Buy(*popup, E_DrillParts::Body);
  Land(0);
  Advance(1);
  EXPECT_TRUE(logs.Contains("[UpgradePopup] No more rewards to achieve! Before: 6"));
  EXPECT_FALSE(IsOpen(StarLvUpPopup::KEY));
  popup->OnClickClose();
  Frames(30);

  // Out of order: the threshold check takes the first row above the count in table order (12),
  // the slider the last reached row in ascending order; the row of 8 is paid all the same.
  SetStarRows({{12, 11}, {8, 12}, {4, 13}});
  record->StarRewardPaidCount = 7;
  flights.clear();
  popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  EXPECT_NEAR(popup->CalculateSliderProgress(), 3.f / 4.f, 1e-4);  // (7 - 4) / (8 - 4)
  const LargeNumber dice = UDS().GetItemCount(E_ItemType::Dice);
  Buy(*popup, E_DrillParts::Body);
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Dice), dice + LargeNumber(5));
  EXPECT_FALSE(Active(popup->preventTouch));
  Land(0);
  Advance(1);
  EXPECT_FALSE(IsOpen(StarLvUpPopup::KEY));
}

TEST_F(UpgradePopupTest, CallbacksArrivingAfterTheCloseDoNothing) {
  SetStarRows({{7, 11}});
  record->StarCount = 6;
  record->StarRewardPaidCount = 6;
  record->DrillRecord.UpgradeMap[E_DrillParts::Body] = 4;
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  eng::Ref<UpgradePopup> ref(popup);
  Buy(*popup, E_DrillParts::Body);  // an evolve: its 1 s wait and its star come later
  Advance(0.3);
  popup->OnClickClose();
  ASSERT_TRUE(RunUntil([&] { return !ref; }, 2));
  Advance(3);
  for (auto& landed : flights) landed();
  Advance(2);
  EXPECT_FALSE(IsOpen(StarLvUpPopup::KEY));
  EXPECT_EQ(record->StarRewardPaidCount, 7);  // nothing was lost with the show
}

TEST_F(UpgradePopupTest, AFailureAfterTheCurtainFellLiftsItAndFreesTheScreen) {
  SetStarRows({{7, 11}});
  record->StarCount = 6;
  record->StarRewardPaidCount = 6;
  Engine().Service<eng::Assets>().FailKey(StarRewardPopup::KEY, "test failure");
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  Buy(*popup, E_DrillParts::Body);
  Land(0);
  ASSERT_TRUE(RunUntil([&] { return Layer().IsShowTransition(); }, 5));
  ASSERT_TRUE(RunUntil([&] { return logs.Contains("[UpgradePopup] StartTransition failed"); }, 5));
  ASSERT_TRUE(RunUntil([&] { return !Layer().IsShowTransition(); }, 5));
  EXPECT_TRUE(IsOpen(UpgradePopup::KEY));
  EXPECT_FALSE(Active(popup->preventTouch));
}

TEST_F(UpgradePopupTest, ClosingTheLevelUpPopupEarlyFreesTheScreenAndLosesNothing) {
  SetStarRows({{7, 11}});
  record->StarCount = 6;
  record->StarRewardPaidCount = 6;
  const LargeNumber coins = UDS().GetItemCount(E_ItemType::Coin_A);
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  const LargeNumber cost = Balancing::GetCardUpgradeCost(0, 0);
  Buy(*popup, E_DrillParts::Body);
  Land(0);
  ASSERT_TRUE(RunUntil([&] { return IsOpen(StarLvUpPopup::KEY); }, 3));
  Frames(2);
  Layer().GetPopup(StarLvUpPopup::KEY)->GetComponent<StarLvUpPopup>()->OnClickClose();
  Advance(3);
  EXPECT_FALSE(Layer().IsShowTransition());
  EXPECT_FALSE(IsOpen(StarRewardPopup::KEY));
  EXPECT_FALSE(Active(popup->preventTouch));
  EXPECT_EQ(UDS().GetItemCount(E_ItemType::Coin_A), coins - cost + LargeNumber(100));
}

TEST_F(UpgradePopupTest, TheUnlimitedUpgradeChecksItsLockAndCoinsThenSavesWithTheFile) {
  SetStarRows({{40, 11}});
  UpgradePopup* popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  popup->OnInfinityUpgrade();
  EXPECT_TRUE(logs.Contains("[UpgradePopup] Unlimited upgrade is locked!"));
  popup->OnClickClose();
  Frames(30);

  for (E_DrillParts part : {E_DrillParts::Body, E_DrillParts::Booster, E_DrillParts::Core, E_DrillParts::Drill})
    record->DrillRecord.UpgradeMap[part] = 5;
  const LargeNumber cost = Balancing::GetUnlimitedUpgradeCost();
  SetCoins(static_cast<long long>(cost.ToDouble()) - 1);
  popup = OpenUpgrade();
  ASSERT_NE(popup, nullptr);
  // Opened unlocked: the area is there at once, its price red and its button off.
  EXPECT_TRUE(popup->upgradeViewAnimator.TryGet()->IsInState("InfinityIdle"));
  EXPECT_EQ(popup->infinityUpgradeCostText.TryGet()->GetColor(), Const::ParseColor("#C51F37"));
  EXPECT_FALSE(popup->infinityUpgradeButton.TryGet()->Interactable());
  popup->OnInfinityUpgrade();
  EXPECT_TRUE(logs.Contains("[UpgradePopup] Not enough coins!"));
  EXPECT_EQ(record->StageRecord.UnlimitedUpgradeCount, 0);

  SetCoins(static_cast<long long>(cost.ToDouble()) * 3);
  const LargeNumber atkBefore = Balancing::GetDrillAtk();
  popup->OnInfinityUpgrade();
  EXPECT_EQ(record->StageRecord.UnlimitedUpgradeCount, 1);
  EXPECT_EQ(record->StageRecord.UnlimitedThisStage, 1);
  EXPECT_EQ(record->StarCount, 1);  // no star
  EXPECT_TRUE(flights.empty());
  EXPECT_GT(Balancing::GetDrillAtk(), atkBefore);
  Advance(2);  // the token flies from the button and the attack counts up
  EXPECT_EQ(popup->atkText.TryGet()->GetText(), AlphabeticNotationExtension::ToAlphabet(Balancing::GetDrillAtk()));
  EXPECT_EQ(StoredRecord().at("StageRecord").at("UnlimitedUpgradeCount"), 1);
}

}  // namespace
