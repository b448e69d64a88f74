#pragma once
// The dice-for-an-ad popup ("PopupLack_Dice_Ad"): the dice an ad pays and today's remaining
// refill ads ("{0}/2"). A rewarded ad pays the max dice through the reward popup, saves them with
// the file, refreshes the count and closes the popup; a failed or skipped ad changes nothing.
#include "engine/core/Object.h"
#include "game/ui/PopupRoot.h"

#include <vector>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng

class DiceChargePopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupLack_Dice_Ad";
  static constexpr int MAX_DAILY_ADS = 2;

  std::vector<eng::Ref<eng::Text>> maxDiceText;
  eng::Ref<eng::Text> leftAdsCount;

  void UpdateLeftAdsCount();
  void OnClickAds();

  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  void OnAdResult(bool rewarded);
};
