/*
 * Draws and sells the unlimited upgrade as a card. UpdateUI picks a locked or a priced face from
 * Balancing and the save record, and OnClick repeats the lock and coin checks before
 * PerformUpgrade books the purchase. The card caches neither price nor count, so a redraw and a
 * click both read current values. It redraws itself after its own purchase; the first draw and
 * coin changes made elsewhere need a call to UpdateUI.
 */
#include "game/hud/star/UnlimitedUpgradeCard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/Const.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/hud/star/UpgradeCard.h"

#include <fmt/format.h>

namespace {

void SetShown(const eng::Ref<eng::GameObject>& ref, bool shown) {
  if (eng::GameObject* go = ref.TryGet()) go->SetActive(shown);
}

void SetText(const eng::Ref<eng::Text>& ref, std::string text) {
  if (eng::Text* t = ref.TryGet()) t->SetText(std::move(text));
}

}  // namespace

bool UnlimitedUpgradeCard::IsUnlocked() const { return Balancing::IsUnlimitedUpgradeUnlocked(); }

void UnlimitedUpgradeCard::UpdateUI() {
  eng::Button* b = button.TryGet();
  if (!IsUnlocked()) {
    SetShown(lockPanel, true);
    SetShown(priceIcon, false);
    if (eng::Text* t = priceText.TryGet()) t->GetGameObject().SetActive(false);
    if (b) b->SetInteractable(false);
    SetText(levelText, "LOCKED");
    SetText(effectText, "Complete all cards\nto unlock");
    return;
  }
  SetShown(lockPanel, false);
  SetShown(priceIcon, true);
  // The button stays clickable even when the coins fall short: the price colour shows it, and
  // OnClick turns the purchase down.
  if (b) b->SetInteractable(true);
  const LargeNumber cost = Balancing::GetUnlimitedUpgradeCost();
  const LargeNumber coins = UserDataSystem::Current().GetItemCount(E_ItemType::Coin_A);
  if (eng::Text* t = priceText.TryGet()) {
    t->GetGameObject().SetActive(true);
    t->SetColor(Const::ParseColor(coins >= cost ? UpgradeCard::AFFORDABLE_COLOR : UpgradeCard::UNAFFORDABLE_COLOR));
    t->SetText(AlphabeticNotationExtension::ToAlphabet(cost));
  }
  SetText(levelText, fmt::format("Lv. {0}", UserDataSystem::Current().GetUD().StageRecord.UnlimitedUpgradeCount));
  SetText(effectText,
          fmt::format("+{0} ATK", AlphabeticNotationExtension::ToAlphabet(Balancing::GetUnlimitedUpgradeEffect())));
}

void UnlimitedUpgradeCard::OnClick() {
  if (!IsUnlocked()) return;
  const LargeNumber cost = Balancing::GetUnlimitedUpgradeCost();
  if (UserDataSystem::Current().GetItemCount(E_ItemType::Coin_A) < cost) return;
  PerformUpgrade(cost);
}

void UnlimitedUpgradeCard::PerformUpgrade(const LargeNumber& cost) {
  UserDataSystem& uds = UserDataSystem::Current();
  GameRecord& stage = uds.GetUD().StageRecord;
  // The cost was worked out before these counts rise, so the player pays the price that was on
  // offer.
  stage.UnlimitedUpgradeCount += 1;
  stage.UnlimitedThisStage += 1;
  stage.IncrementUnlimitedUpgradeForCurrentStage();
  uds.SubItem(E_ItemType::Coin_A, cost);
  uds.Save(false);
  UpdateUI();
  // Runs last, so the listener finds the counts, coins and card already updated.
  if (onUpgrade) onUpgrade(dynamic_cast<eng::RectTransform*>(&GetTransform()));
}
