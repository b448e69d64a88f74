/*
 * Shows one drill part's level from the save record and sells the next level for coins. UpdateUI
 * chooses the locked, finished or priced face, and after the first draw coin changes repaint only
 * the price. A click runs OnClick, whose level and coin checks guard PerformUpgrade, where level,
 * star, coins and star rewards change before the save. A card redraws itself after its own
 * purchase but not after another card's, so opening the Body lock needs an UpdateUI call from
 * outside.
 */
#include "game/hud/star/UpgradeCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/Const.h"
#include "game/core/EnumTable.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/hud/star/StarGrade.h"
#include "game/hud/star/StarRewardGrant.h"
#include "game/ui/WorldImage.h"

#include <fmt/format.h>

#include <exception>

namespace {

void SetShown(const eng::Ref<eng::GameObject>& ref, bool shown) {
  if (eng::GameObject* go = ref.TryGet()) go->SetActive(shown);
}

}  // namespace

int UpgradeCard::GetLevel() const {
  const auto& map = UserDataSystem::Current().GetUD().DrillRecord.UpgradeMap;
  const auto it = map.find(parts);
  return it == map.end() ? 0 : it->second;
}

WorldImage* UpgradeCard::GetIcon() const { return icon.TryGet(); }

bool UpgradeCard::IsLocked() const {
  if (parts == E_DrillParts::Body) return false;
  const auto& map = UserDataSystem::Current().GetUD().DrillRecord.UpgradeMap;
  const auto it = map.find(E_DrillParts::Body);
  // A Body with no entry in the map counts as level 0, so the other parts start out locked.
  return it == map.end() || it->second <= 4;
}

// A copied card starts with the source's references, and this turns them towards the clone's own
// objects. A new eng::Ref member needs a line here too.
void UpgradeCard::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(button);
  remap.Remap(icon);
  remap.Remap(grade);
  remap.Remap(clear);
  remap.Remap(lockIcon);
  remap.Remap(priceIcon);
  remap.Remap(priceText);
}

void UpgradeCard::Start() {
  if (eng::Button* b = button.TryGet())
    b->onClick.AddListener([self = eng::Ref<UpgradeCard>(this)] {
      if (UpgradeCard* card = self.TryGet()) card->OnClick();
    });
  UpdateUI();
  UserDataSystem::Current()
      .Reactive.GetItem(E_ItemType::Coin_A)
      .Subscribe([this](const LargeNumber&) {
        try {
          const int level = GetLevel();
          if (!IsLocked() && level <= 4) UpdatePriceColor(level);
        } catch (...) {
          // A failing redraw never breaks the coin stream.
        }
      })
      .AddTo(*this);
}

void UpgradeCard::UpdateUI() {
  const int level = GetLevel();
  eng::Button* b = button.TryGet();
  StarGrade* stars = grade.TryGet();
  if (IsLocked()) {
    if (stars) stars->SetGrade(0, false);
    // OnClick does not look at the lock itself, so this switch is what keeps a locked card from
    // being bought.
    if (b) b->SetInteractable(false);
    SetShown(lockIcon, true);
    SetShown(clear, false);
    SetShown(priceIcon, false);
    if (eng::Text* t = priceText.TryGet()) t->GetGameObject().SetActive(false);
    return;
  }
  if (level > 4) {
    if (b) b->SetInteractable(false);
    if (stars) stars->SetGrade(5, false);
    SetShown(clear, true);
    SetShown(lockIcon, false);
    SetShown(priceIcon, false);
    if (eng::Text* t = priceText.TryGet()) t->GetGameObject().SetActive(false);
    return;
  }
  if (stars) stars->SetGrade(level, false);
  SetShown(clear, false);
  SetShown(lockIcon, false);
  SetShown(priceIcon, true);
  // The text must be active before UpdatePriceColor runs, because that method leaves a hidden
  // price alone.
  if (eng::Text* t = priceText.TryGet()) t->GetGameObject().SetActive(true);
  UpdatePriceColor(level);
  if (b) b->SetInteractable(true);
}

void UpgradeCard::UpdatePriceColor(int level) {
  eng::Text* text = priceText.TryGet();
  if (!text || !text->GetGameObject().ActiveSelf()) return;
  const LargeNumber cost = Balancing::GetCardUpgradeCost(static_cast<int>(parts), level);
  const LargeNumber coins = UserDataSystem::Current().GetItemCount(E_ItemType::Coin_A);
  text->SetColor(Const::ParseColor(coins >= cost ? AFFORDABLE_COLOR : UNAFFORDABLE_COLOR));
  text->SetText(AlphabeticNotationExtension::ToAlphabet(cost));
}

void UpgradeCard::OnClick() {
  const int level = GetLevel();
  if (level > 4) return;
  const LargeNumber cost = Balancing::GetCardUpgradeCost(static_cast<int>(parts), level);
  const LargeNumber coins = UserDataSystem::Current().GetItemCount(E_ItemType::Coin_A);
  if (coins < cost) return;
  PerformUpgrade(level + 1, cost);
}

void UpgradeCard::PerformUpgrade(int newLevel, const LargeNumber& cost) {
  UserDataSystem& uds = UserDataSystem::Current();
  UserData& record = uds.GetUD();
  // The value -1 means no starter card is recorded yet, so the first purchase fills it in and
  // later ones leave it.
  if (static_cast<int>(record.StageRecord.StarterCard) == -1) record.StageRecord.StarterCard = parts;
  record.DrillRecord.UpgradeMap[parts] = newLevel;
  record.DrillRecord.TotalUpgradeLevel += 1;
  record.DrillRecord.IncrementCardUpgradeForCurrentStage(record.StageRecord.Stage);
  record.StarCount += 1;
  // The twentieth star sends "m_level_20" as well as the plain "m_level"; the twenty-first sends
  // only the plain one.
  if (record.StarCount % 10 == 0) Const::SendLog(fmt::format("m_level_{0}", record.StarCount), {}, false);
  Const::SendLog("m_level", {}, true);
  uds.SubItem(E_ItemType::Coin_A, cost);
  // The rewards of the thresholds this star reaches go into the same save as the star.
  StarRewardGrant::PayUpTo(record.StarCount);
  uds.Save(true);
  eng::Log::Info("[UpgradeCard] 업그레이드 저장 완료 - Parts: {0}, Level: {1}, Cost: {2}", EnumToString(parts),
                 newLevel, cost.ToString());
  UpdateUI();
  // Level 5 is reported as the last one, which makes UpgradePopup play the evolve sequence instead
  // of the normal one.
  if (onUpgrade) onUpgrade(dynamic_cast<eng::RectTransform*>(&GetTransform()), newLevel == 5);
}
