/*
 * Fills one card of the star track from its reward row and runs its unlocking. SetData writes the
 * texts, the pictures and the lock; PrepareOpen can then put the lock back on a reached card. Open
 * fires the animator's trigger, and the clip's events come back through OnAnimationEvent, which
 * first hides the lock and then reports the end through onOpenDone. Each UI reference is checked
 * before use, so a card with a part unset still fills the rest.
 */
#include "game/hud/star/StarRewardCard.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/EnumTable.h"
#include "game/core/ResolvedItemInfoExtensions.h"
#include "game/core/RewardDataExtensions.h"
#include "game/core/UserDataSystem.h"
#include "game/data/RewardData.h"
#include "game/data/StarRewardData.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/E_AtlasType.h"

#include <fmt/format.h>

namespace {

void SetShown(const eng::Ref<eng::GameObject>& ref, bool shown) {
  if (eng::GameObject* go = ref.TryGet()) go->SetActive(shown);
}

}  // namespace

// The bonus type is tested before the custom data, so an Inc_MaxRollMult row stays blank even when
// it has custom data. A plain row with value 1500 gives "+1,500".
std::string StarRewardCard::AmountText(const GameData::StarRewardData& row) {
  if (row.bonus_type == E_AccountBonusType::Inc_MaxRollMult) return "";
  if (!row.custom_data.empty()) return "NEW";
  return fmt::format("+{0}", eng::FormatNumber(row.value, "##,##0"));
}

std::string StarRewardCard::BonusSpriteName(const GameData::StarRewardData& row) {
  const std::string name(EnumToString(row.bonus_type));
  return row.bonus_type == E_AccountBonusType::Inc_MaxRollMult ? fmt::format("{0}_{1}", name, row.value) : name;
}

void StarRewardCard::SetData(Row data) {
  rewardData = std::move(data);
  if (!rewardData) return;
  const GameData::StarRewardData& row = *rewardData;
  // Strictly less: at a StarCount of 10 the row for 10 is reached and the row for 11 is pending.
  const bool pending = UserDataSystem::Current().GetUD().StarCount < row.star_count;
  SetShown(lockIcon, pending);
  SetShown(lockBg, pending);
  SetShown(rewardContainer, pending);
  if (eng::Text* t = accountBonusText.TryGet())
    t->SetText(eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(
        "Name/" + std::string(EnumToString(row.bonus_type))));
  const std::string amount = AmountText(row);
  for (const auto& ref : accountBonusAmountTexts)
    if (eng::Text* t = ref.TryGet()) t->SetText(amount);
  if (eng::Image* image = accountBonusImage.TryGet())
    if (AtlasManager* atlases = AtlasManager::GetInstance())
      if (eng::SpritePtr sprite = atlases->GetSprite(E_AtlasType::AccountBonus, BonusSpriteName(row)))
        image->SetSprite(sprite);
  if (eng::Text* t = starCountText.TryGet()) t->SetText(fmt::format("{0}", row.star_count));
  const auto& rewards = GameData::RewardData::RewardDataMap.Get();
  // Without a valid reward the icon and the amount keep what they showed before.
  if (row.reward_idx > 0 && rewards && rewards->Contains(row.reward_idx)) {
    const ResolvedItemInfo resolved = RewardDataExtensions::Resolve(*rewards->at(row.reward_idx));
    ResolvedItemInfoExtensions::ApplyIconToUI(resolved, rewardIconImage.TryGet());
    if (eng::Text* t = rewardAmountText.TryGet())
      t->SetText(" +" + AlphabeticNotationExtension::ToAlphabet(resolved.DisplayAmount));
  }
}

// Has to come after SetData, which sets the same three objects by the StarCount and would hide
// them again on a reached card.
void StarRewardCard::PrepareOpen() {
  SetShown(lockIcon, true);
  SetShown(lockBg, true);
  SetShown(rewardContainer, true);
}

void StarRewardCard::Open() {
  if (eng::Animator* a = animator.TryGet()) a->SetTrigger("Show");
}

void StarRewardCard::OpenDone() {
  if (onOpenDone) onOpenDone(*this);
}

int StarRewardCard::GetStarCount() const { return rewardData ? rewardData->star_count : 0; }

void StarRewardCard::OnAnimationEvent(const eng::AnimationEvent& event) {
  if (event.functionName == "Unlock") {
    SetShown(lockIcon, false);
    SetShown(lockBg, false);
    SetShown(rewardContainer, false);
  } else if (event.functionName == "OpenDone") {
    OpenDone();
  }
}

// Points a copied card at its own children instead of the template's. A new reference field needs
// its line here, or copies would go on changing the template's object.
void StarRewardCard::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(starIcon);
  remap.Remap(starCountText);
  remap.Remap(lockIcon);
  remap.Remap(lockBg);
  remap.Remap(accountBonusImage);
  remap.Remap(accountBonusText);
  for (auto& text : accountBonusAmountTexts) remap.Remap(text);
  remap.Remap(newBonusIcon);
  remap.Remap(upIcon);
  remap.Remap(rewardIconImage);
  remap.Remap(rewardAmountText);
  remap.Remap(rewardContainer);
  remap.Remap(animator);
}
