#pragma once
// The duplicate-points exchange ("Popup_CardChange"): the points line (the term
// "Popup/Popup_CardChange_Item" with every "{0}" as the points) and the three offers, whose
// buttons are set once when the popup starts. An exchange closes the popup.
#include "engine/core/Object.h"
#include "game/ui/PopupRoot.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng
class Event_CollectionChangeItem;

class Event_CollectionChangePopup : public PopupRoot {
 public:
  static constexpr const char* KEY = "Popup_CardChange";

  eng::Ref<eng::Text> myDuplicateCardCountText;
  std::vector<eng::Ref<Event_CollectionChangeItem>> rewardList;

  void UpdateUI();
  void OnRewardChanged() { OnClickClose(); }

  // "Panel/PointsText", "Panel/Offer_{1..3}" and "Panel/CloseButton".
  static eng::GameObject& Build(eng::Transform* parent);

 protected:
  void Start() override;
};
