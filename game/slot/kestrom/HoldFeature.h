#pragma once
// Holding reels for the next spin: one latched scene button per reel, left to right. At most
// maxHold buttons stay held; pressing one more releases the oldest. The held count sets the bet
// multiplier (betMultiplier_1 .. _4, for one, two, three and four or more held reels), which the
// labels show and ChangeBetMultiplierEvent announces.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/WorldText.h"
#include "game/slot/kestrom/Notification.h"
#include "game/slot/kestrom/SceneButton.h"

#include <optional>
#include <vector>

namespace Kestrom {

class HoldFeature : public eng::Component {
 public:
  std::vector<eng::Ref<eng::WorldText>> multiplierText;
  std::vector<eng::Ref<SceneButton>> holdButtons;
  int maxHold = 2;
  int betMultiplier_1 = 2;
  int betMultiplier_2 = 4;
  int betMultiplier_3 = 6;
  int betMultiplier_4 = 8;
  Notification<int> ChangeBetMultiplierEvent;
  // The held buttons, oldest first; none until the feature starts.
  std::optional<std::vector<eng::Ref<SceneButton>>> pressed;
  int multiplier = 1;
  std::vector<bool> holdReels;

  int Length() const { return static_cast<int>(holdButtons.size()); }
  int GetMultiplier() const;
  // One flag per button: whether its reel is held (the button is latched).
  std::vector<bool> GetHoldReels() const;
  // A hold button's click, after the button has toggled its latched state.
  void ClickEvenHandler(SceneButton& button);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void RefreshLabels();

  std::vector<std::pair<eng::Ref<SceneButton>, int>> clickIds_;
};

}  // namespace Kestrom
