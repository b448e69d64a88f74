#pragma once
// The rainbow egg's reward view: "{count}/{need}", a bar of count over need and the next reward;
// every rainbow egg lands on its icon.
#include "game/minigames/Event_EggDropRewardViewRoot.h"

namespace eng {
class Image;
class Slider;
class Text;
}  // namespace eng

class Event_EggDropRainbowRewardView : public Event_EggDropRewardViewRoot {
 public:
  ENG_CLONEABLE(Event_EggDropRainbowRewardView)
  Event_EggDropRainbowRewardView() = default;
  Event_EggDropRainbowRewardView(const Event_EggDropRainbowRewardView&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override;

  eng::Ref<eng::GameObject> eggIcon;
  eng::Ref<eng::Slider> eggProgress;
  eng::Ref<eng::Text> eggCountText;
  eng::Ref<eng::Image> rewardIcon;
  eng::Ref<eng::Text> rewardAmountText;

  void UpdateUI() override;
  eng::GameObject* GetEmptySlot() override { return eggIcon.TryGet(); }
};
