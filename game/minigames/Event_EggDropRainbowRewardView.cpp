/*
 * Pulls the rainbow colour's reward, count and need from Event_EggDropUtils on each UpdateUI call
 * and keeps no copy, so a change shows only after another call, such as the popup's after counting
 * an egg.
 */
#include "game/minigames/Event_EggDropRainbowRewardView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ResolvedItemInfoExtensions.h"
#include "game/core/RewardDataExtensions.h"
#include "game/minigames/Event_EggDropUtils.h"

#include <fmt/format.h>

void Event_EggDropRainbowRewardView::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(eggIcon);
  remap.Remap(eggProgress);
  remap.Remap(eggCountText);
  remap.Remap(rewardIcon);
  remap.Remap(rewardAmountText);
}

void Event_EggDropRainbowRewardView::UpdateUI() {
  ResolvedItemInfoExtensions::ApplyToUI(
      RewardDataExtensions::Resolve(Event_EggDropUtils::GetRewardData(E_EggType::Rainbow)), rewardIcon.TryGet(),
      rewardAmountText.TryGet());
  const int count = Event_EggDropUtils::GetEggCount(E_EggType::Rainbow);
  const int need = Event_EggDropUtils::GetNeedCount(E_EggType::Rainbow);
  if (eng::Text* text = eggCountText.TryGet()) text->SetText(fmt::format("{0}/{1}", count, need));
  // Both counts are ints, so the casts keep the fraction: 3 of 10 gives 0.3, where integer
  // division would give 0.
  if (eng::Slider* bar = eggProgress.TryGet()) bar->SetValue(static_cast<float>(count) / static_cast<float>(need));
}
