/*
 * Redraws one colour's egg slots and next reward from the stored count and index, and offers the
 * first inactive slot as the next landing place, so GetEmptySlot follows the count as of the last
 * UpdateUI.
 */
#include "game/minigames/Event_EggDropRewardView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ResolvedItemInfoExtensions.h"
#include "game/core/RewardDataExtensions.h"

void Event_EggDropRewardView::RemapReferences(const eng::ObjectRemap& remap) {
  for (auto& e : eggs) remap.Remap(e);
  remap.Remap(rewardIcon);
  remap.Remap(rewardAmountText);
}

void Event_EggDropRewardView::UpdateUI() {
  const int n = Event_EggDropUtils::GetEggCount(eggType);
  // With a count of 2, slots 0 and 1 show and slot 2 hides.
  for (size_t i = 0; i < eggs.size(); ++i)
    if (eng::GameObject* slot = eggs[i].TryGet()) slot->SetActive(static_cast<int>(i) < n);
  ResolvedItemInfoExtensions::ApplyToUI(RewardDataExtensions::Resolve(Event_EggDropUtils::GetRewardData(eggType)),
                                        rewardIcon.TryGet(), rewardAmountText.TryGet());
}

eng::GameObject* Event_EggDropRewardView::GetEmptySlot() {
  for (const auto& e : eggs)
    if (eng::GameObject* slot = e.TryGet(); slot && !slot->ActiveSelf()) return slot;
  return nullptr;
}
