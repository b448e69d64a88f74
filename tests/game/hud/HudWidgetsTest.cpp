/*
 * Builds single HUD widgets on bare RectTransforms, feeds them player data and reads back their
 * labels, sprites and slots. Data reaches a widget through the shared player record or through
 * UDS(), and the tests then check what the widget made of it. Several tests run one frame after
 * building a widget, before the first check; later changes are often read straight after the call
 * that made them. Popup tests need InitPopups first, and they poll for the popup because it opens
 * over later frames.
 */
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/E_ItemType.h"
#include "game/hud/ShieldContainer.h"
#include "game/hud/StageClearView.h"
#include "game/hud/TopHud.h"
#include "game/hud/TopHud_Info.h"
#include "tests/game/hud/HudTestSupport.h"

#include <string>

namespace {

class HudWidgetsTest : public hud_test::HudTest {
 protected:
  // Writes the record before the reactive value, so whatever reads the record on being notified
  // finds the new count. The count is set and not added, which lets a case use any value, such as
  // 2.9.
  void SetShields(const LargeNumber& count) {
    record->Inventory[E_ItemType::Shield] = count;
    UDS().Reactive.SetItemValue(E_ItemType::Shield, count);
  }
  static eng::Text& Label(eng::Transform& parent, const std::string& name) {
    return hud_test::Rect(name, parent).AddComponent<eng::Text>();
  }
};

TEST_F(HudWidgetsTest, TheShieldRowShowsOneSlotPerShieldOfTheCapFilledFromTheLeft) {
  struct Case {
    int cap;
    LargeNumber shields;
    int shown;
    int on;
    float spacing;
  };
  // In each case the shown slots equal the cap, and the lit ones equal the whole part of the
  // count, held to the cap: 2.9 shields light 2 slots, and 5 shields with a cap of 3 light 3. The
  // spacing gets tighter as the cap grows, from -6 at 3 to -16 at 7.
  const Case cases[] = {
      {3, LargeNumber(1), 3, 1, -6.f},  {4, LargeNumber(4), 4, 4, -11.f},
      {7, LargeNumber(2), 7, 2, -16.f}, {3, LargeNumber(2.9, 0), 3, 2, -6.f},  // part of a shield fills no slot
      {3, LargeNumber(5), 3, 3, -6.f},                                         // above the cap: every shown slot on
  };
  eng::GameObject& canvas = eng::RectTransform::Create("Canvas").GetGameObject();
  ShieldContainer& row = ShieldContainer::Build(canvas.GetTransform());
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", shields " << c.shields.ToDouble());
    // The cap must be in the config before the count is set. The loop never calls the row itself,
    // so the redraw that the new count sets off has to find the new cap already there.
    player_test::FillConfig({{"Default_Shield_Max_Count", std::to_string(c.cap)}});
    SetShields(c.shields);  // the row follows the count
    int shown = 0, on = 0;
    for (size_t i = 0; i < row.shields.size(); ++i) {
      eng::Image& slot = *row.shields[i];
      if (!slot.GetGameObject().ActiveSelf()) continue;
      ++shown;
      // Together with the total checked after the loop, this pins down which slots are active:
      // four active slots with indices below 4 can only be 0 to 3.
      EXPECT_LT(static_cast<int>(i), c.cap);
      if (slot.GetSprite() == row.shieldOn) {
        ++on;
        // An unlit slot before a lit one breaks this equality: if slot 1 were off and slot 2 on,
        // the second lit slot would compare 2 with 3.
        EXPECT_EQ(on, static_cast<int>(i) + 1) << "filled from the left";
      } else {
        EXPECT_EQ(slot.GetSprite(), row.shieldOff);
      }
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(on, c.on);
    EXPECT_FLOAT_EQ(row.shieldLayout->Spacing(), c.spacing);
  }
}

TEST_F(HudWidgetsTest, TheShieldRowKeepsItsStateWithoutSlotsOrSprites) {
  eng::GameObject& canvas = eng::RectTransform::Create("Canvas").GetGameObject();
  ShieldContainer& row = ShieldContainer::Build(canvas.GetTransform());
  row.shieldOn = nullptr;  // an absent sprite leaves the slot's image as it was
  eng::SpritePtr before = row.shields[0]->GetSprite();
  SetShields(LargeNumber(1));
  Frames(1);
  EXPECT_EQ(row.shields[0]->GetSprite(), before);
  EXPECT_TRUE(row.shields[0]->GetGameObject().ActiveSelf());
  row.shields.clear();
  row.UpdateShields();  // nothing to update
}

TEST_F(HudWidgetsTest, TheCoinCounterShowsWholeCoinsBelowOneHundredBillion) {
  eng::GameObject& bar = eng::RectTransform::Create("TopHud").GetGameObject();
  auto& hud = bar.AddComponent<TopHud>();
  hud.coinText = &Label(bar.GetTransform(), "CoinText");
  UDS().AddItem(E_ItemType::Coin_A, 500);
  Frames(1);
  EXPECT_EQ(hud.coinText->GetText(), "500");
  // Brings the total to 99,999,999,999, the last value written with commas. One coin more makes
  // 100,000,000,000, which is 100 x 1000^3 and so equals LargeNumber(100, 3). No frame runs in
  // between, so the label must change within AddItem.
  UDS().AddItem(E_ItemType::Coin_A, LargeNumber(99999999999.0 - 500.0, 0));
  EXPECT_EQ(hud.coinText->GetText(), "99,999,999,999");
  UDS().AddItem(E_ItemType::Coin_A, 1);
  const std::string large = hud.coinText->GetText();
  EXPECT_EQ(large.find(','), std::string::npos) << large;
  EXPECT_EQ(large, AlphabeticNotationExtension::ToAlphabet(LargeNumber(100, 3)));
}

TEST_F(HudWidgetsTest, TheAvatarButtonOpensTheProfileOnlyAfterTheFirstAttack) {
  InitPopups();
  Engine().Service<eng::Assets>().RegisterPrefab(
      TopHud::PROFILE_POPUP_KEY, [](eng::Transform* parent) -> eng::GameObject& {
        eng::GameObject& root = PopupPrefabs::PopupRootObject(TopHud::PROFILE_POPUP_KEY, parent, true, false);
        root.AddComponent<PopupRoot>();
        return root;
      });
  eng::GameObject& bar = eng::RectTransform::Create("TopHud").GetGameObject();
  auto& hud = bar.AddComponent<TopHud>();
  hud.OnClickAvatar();
  // Gives a popup opened by mistake time to appear; checked at once, the expectation could pass
  // too early.
  Advance(0.5);
  EXPECT_FALSE(PopupManager::Instance()->IsShowDialog(TopHud::PROFILE_POPUP_KEY));
  Complete({E_TutorialStep::FirstAttack_Complete});
  hud.OnClickAvatar();
  EXPECT_TRUE(RunUntil([] { return PopupManager::Instance()->IsShowDialog(TopHud::PROFILE_POPUP_KEY); }, 2));
  hud.OnClickOption();
  EXPECT_TRUE(RunUntil([] { return PopupManager::Instance()->IsShowDialog(TopHud::OPTION_POPUP_KEY); }, 2));
}

TEST_F(HudWidgetsTest, TheStageLabelNamesTheLoopingStage) {
  // Stage 6 takes the name of stage 1, so the names repeat after five stages.
  const std::pair<int, std::string> cases[] = {
      {1, "Name/Stage_Name1"}, {5, "Name/Stage_Name5"}, {6, "Name/Stage_Name1"}};
  for (const auto& [stage, term] : cases) {
    SCOPED_TRACE(stage);
    record->StageRecord.Stage = stage;
    eng::GameObject& go = eng::RectTransform::Create("StageLabel").GetGameObject();
    auto& view = go.AddComponent<StageClearView>();
    view.stageInfoText = &go.AddComponent<eng::Text>();
    Frames(1);
    const std::string expected = Engine().Service<eng::Localization>().TranslateOrEmpty(term);
    // A missing term translates to an empty string, and an empty label would then match it. This
    // check keeps the comparison below from passing on nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(view.stageInfoText->GetText(), expected);
    eng::DestroyImmediate(&go);
  }
}

TEST_F(HudWidgetsTest, AnItemCounterFollowsOnlyItsLastItem) {
  eng::GameObject& go = eng::RectTransform::Create("Info").GetGameObject();
  auto& info = go.AddComponent<TopHud_Info>();
  info.icon = &hud_test::Rect("Icon", go.GetTransform()).AddComponent<eng::Image>();
  info.text = &Label(go.GetTransform(), "Text");
  // Both counts are in place before SetItem, so the label has to show the current count on
  // binding, without waiting for a change.
  UDS().AddItem(E_ItemType::Coin_A, 12345);
  UDS().AddItem(E_ItemType::Dice, 7);
  info.SetItem(E_ItemType::Coin_A);
  EXPECT_EQ(info.text->GetText(), AlphabeticNotationExtension::ToAlphabet(LargeNumber(12345)));
  info.SetItem(E_ItemType::Dice);
  EXPECT_EQ(info.GetItemType(), E_ItemType::Dice);
  const std::string dice = info.text->GetText();
  UDS().AddItem(E_ItemType::Coin_A, 1000);  // the first item no longer writes the label
  EXPECT_EQ(info.text->GetText(), dice);
  UDS().AddItem(E_ItemType::Dice, 2);
  EXPECT_NE(info.text->GetText(), dice);
}

}  // namespace
