#pragma once
// The popup that celebrates three of a kind on the Lucky slot ("PopupAllMatch"): the matched
// symbol's picture and the reward amount, no buttons. It closes itself one second of game time
// after it starts; the slot manager's will-close listener then flies the rewards out of its icon.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"
#include "game/core/LargeNumber.h"
#include "game/data/E_SlotEventType.h"
#include "game/ui/PopupRoot.h"

#include <string>
#include <vector>

namespace eng {
class Image;
class Text;
class Transform;
}  // namespace eng

class AllMatchPopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "PopupAllMatch";
  static constexpr double CLOSE_DELAY_SECONDS = 1.0;
  static constexpr float AMOUNT_FONT_SIZE = 96.f;

  // Shows the matched symbol; its rectangle is where the reward icons start.
  eng::Ref<eng::Image> eventIcon;
  // One picture per slot symbol, named "Slot_{0:D2}" after its virtual symbol ID.
  std::vector<eng::SpritePtr> slotIcons;
  // Every label shows the same amount.
  std::vector<eng::Ref<eng::Text>> rewardAmounts;

  // Waits CLOSE_DELAY_SECONDS of scaled time, then closes through OnClickClose.
  eng::Task<void> Proceed();
  // The first picture named "Slot_{0:D2}" with the ID; none when nothing matches.
  void SetSymbol(int symbolIndex);
  // Coins: the coin amount of `rewardCount` multipliers in alphabetic notation; raids and None:
  // no amount; Shield, Dice, Event: "+{count}".
  void SetRewards(E_SlotEventType eventType, int rewardCount);
  void ShowRewardAmounts(int amount);
  void ShowRewardAmountsWithLargeNumber(const LargeNumber& amount);
  void HideRewardAmounts();
  eng::GameObject* GetIcon() const;

  // The asset: a popup with the icon "EventIcon", one label "RewardAmount", and a picture for every
  // symbol of the table; doNotClose stays off (the popup closes itself).
  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;

 private:
  void ShowAmountText(const std::string& text);
};
