#pragma once
// The mini-game slot's stage button: the event button with the mini game's currency, its icon and
// its live count (alphabetic notation) in the bound instance.
#include "engine/reactive/Subscription.h"
#include "game/hud/EventHudBase.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

class Event_MiniGameHud final : public EventHudBase {
 public:
  static constexpr const char* COIN_ICON_NAME = "CoinIcon";
  static constexpr const char* COIN_COUNT_TEXT_NAME = "CoinCountText";

  eng::Ref<eng::Image> coinIcon;
  eng::Ref<eng::Text> coinCountText;

  // Gives the button object its widgets ("CoinIcon", "CoinCountText", "LeftTimeText") and the
  // component.
  static Event_MiniGameHud& Attach(eng::GameObject& buttonObject);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnEventInitialized(EventRecord& eventRecord, E_ItemType itemType) override;

 private:
  eng::Subscription countSubscription_;
};
