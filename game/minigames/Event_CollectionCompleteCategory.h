#pragma once
// The completed group shown in the group completion popup ("Popup_Event_CollectionReward", a
// common reward popup): the group's name ("Name/Card_Set_s{season}_g{group}") and the picture of
// its last card.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
namespace GameData {
class CollectionRewardData;
}

class Event_CollectionCompleteCategory : public eng::Component {
 public:
  static constexpr const char* POPUP_KEY = "Popup_Event_CollectionReward";

  eng::Ref<eng::Image> cardSetImage;
  std::vector<eng::Ref<eng::Text>> cardSetTexts;

  void SetData(const GameData::CollectionRewardData& data);
  void SetCardImage(int groupNumber);

  // The common reward popup with the group's picture and name above its rows.
  static eng::GameObject& BuildPopup(eng::Transform* parent);
};
