#pragma once
// The red, blue or purple reward view: three egg slots (slot i shown while the colour's count is
// above i) and the colour's next reward.
#include "game/minigames/Event_EggDropRewardViewRoot.h"
#include "game/minigames/Event_EggDropUtils.h"

#include <vector>

namespace eng {
class Image;
class Text;
}  // namespace eng

class Event_EggDropRewardView : public Event_EggDropRewardViewRoot {
 public:
  ENG_CLONEABLE(Event_EggDropRewardView)
  Event_EggDropRewardView() = default;
  Event_EggDropRewardView(const Event_EggDropRewardView&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override;

  E_EggType eggType = E_EggType::Red;
  std::vector<eng::Ref<eng::GameObject>> eggs;
  eng::Ref<eng::Image> rewardIcon;
  eng::Ref<eng::Text> rewardAmountText;

  void UpdateUI() override;
  // The first hidden egg slot; none when all three show.
  eng::GameObject* GetEmptySlot() override;
};
