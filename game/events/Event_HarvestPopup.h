#pragma once
// The harvest's popup ("Popup_" + event key): the currency icon, the progress inside the saved
// stage over its need (count and slider), the next reward and the time left of the active window,
// refreshed every second of unscaled time. It shows the state when it opens and does not follow
// the currency while open.
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "game/ui/PopupRoot.h"

#include <string>

namespace eng {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace eng
namespace GameData {
class EventData;
}
class Item_Article;

class Event_HarvestPopup : public PopupRoot {
 public:
  static constexpr double UPDATE_SECONDS = 1.0;

  eng::Ref<eng::Image> coinIcon;
  eng::Ref<eng::Text> coinCountText;
  eng::Ref<Item_Article> reward;
  eng::Ref<eng::Text> leftTimeText;
  eng::Ref<eng::Slider> coinProgress;

  void UpdateUI();
  void UpdateLeftTime(const GameData::EventData& eventData);

  // The popup of the event key: "Panel/CoinIcon", "Panel/CoinCountText", "Panel/Reward",
  // "Panel/LeftTimeText", "Panel/CoinProgress", "Panel/CloseButton".
  static eng::GameObject& Build(const std::string& eventKey, eng::Transform* parent);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Subscription timer_;
};
