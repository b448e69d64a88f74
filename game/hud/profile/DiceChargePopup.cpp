/*
 * Trades a watched ad for a refill of dice. Start fills the labels and logs the showing, and a
 * click on the button Build wires goes through OnClickAds to the ad manager, whose callback hands
 * the result to OnAdResult. There the reward is shown, added to the user data and saved before the
 * popup closes. The daily count lives in the user data and not in the popup, so the label is read
 * afresh whenever it is refreshed.
 */
#include "game/hud/profile/DiceChargePopup.h"

#include "engine/core/GameObject.h"
#include "engine/time/FormatComposite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Const.h"
#include "game/core/E_AdReward.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_ResetType.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/RewardData.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/services/AdManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"

#include <string>

void DiceChargePopup::Start() {
  PopupRoot::Start();
  const std::string max = eng::FormatComposite("+{0}", Balancing::GetMaxDiceCount());
  for (auto& text : maxDiceText)
    if (auto* t = text.TryGet()) t->SetText(max);
  UpdateLeftAdsCount();
  Const::SendLog("m_ads_popup", {OvParameter("idx", EnumToString(E_AdReward::Refill_Dice))}, true);
}

void DiceChargePopup::UpdateLeftAdsCount() {
  // The label shows what is left, not what was used: with a limit of 2 and one ad watched today it
  // reads "1/2".
  const int watched = UserDataSystem::Current().GetAdRewardCount(E_AdReward::Refill_Dice, E_ResetType::Daily);
  if (auto* text = leftAdsCount.TryGet()) text->SetText(eng::FormatComposite("{0}/2", MAX_DAILY_ADS - watched));
}

void DiceChargePopup::OnClickAds() {
  eng::Ref<DiceChargePopup> self(this);
  AdManager::Instance()->ShowRewardAd(E_AdReward::Refill_Dice, E_ResetType::Daily, [self](bool rewarded) {
    if (auto* popup = self.TryGet()) popup->OnAdResult(rewarded);
  });
}

void DiceChargePopup::OnAdResult(bool rewarded) {
  if (!rewarded) return;
  // The amount comes from the same balancing call as the label in Start, so the player receives
  // what was offered. One reward object serves both the reward popup and AddItem, which keeps the
  // shown and the added amount equal.
  GameData::RewardData reward;
  reward.type = E_ItemType::Dice;
  reward.amount = Balancing::GetMaxDiceCount();
  PopupManager::Instance()->ShowRewardPoup(reward);
  UserDataSystem& uds = UserDataSystem::Current();
  uds.AddItem(reward);
  // With the file: the ad is already recorded in it, so the dice it paid must not wait for a
  // later save.
  uds.Save(true);
  UpdateLeftAdsCount();
  OnClickClose();
}

eng::GameObject& DiceChargePopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 700.f});
  PlayerPopupPrefabs::AddLabel(panel, "Message", {0.f, 200.f}, {760.f, 160.f})
      .SetText("Out of dice? Watch an ad for more dice!");
  eng::Text& max = PlayerPopupPrefabs::AddLabel(panel, "MaxDiceText", {0.f, 40.f}, {400.f, 100.f});
  eng::Button& ads = PopupPrefabs::AddButton(panel, "AdsButton", {0.f, -170.f}, {400.f, 120.f});
  PlayerPopupPrefabs::AddLabel(ads.GetTransform(), "Label", {0.f, 0.f}, {380.f, 100.f}).SetText("Watch");
  eng::Text& left = PlayerPopupPrefabs::AddLabel(panel, "LeftAdsCount", {0.f, -270.f}, {300.f, 70.f});
  PopupPrefabs::AddCloseButton(panel);
  auto& popup = root.AddComponent<DiceChargePopup>();
  popup.maxDiceText.emplace_back(&max);
  popup.leftAdsCount = &left;
  // The click handler holds a Ref and looks the popup up at each click, so it does nothing once
  // the popup is gone.
  eng::Ref<DiceChargePopup> self(&popup);
  ads.onClick.AddPersistentListener("DiceChargePopup", "OnClickAds", [self] {
    if (auto* p = self.TryGet()) p->OnClickAds();
  });
  return root;
}
