#pragma once
// The large view of one owned card ("Popup_Event_CollectionView"), opened by a tap on a card.
#include "engine/core/Object.h"
#include "game/ui/PopupRoot.h"

#include <memory>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
namespace GameData {
class CollectionEventData;
}
class Event_CollectionCard;

class Event_CollectionCardViewPopup : public PopupRoot {
 public:
  eng::Ref<Event_CollectionCard> card;

  void SetCard(std::shared_ptr<GameData::CollectionEventData> data);

  // "Panel/Card" and "Panel/CloseButton"; the backdrop closes it too.
  static eng::GameObject& Build(eng::Transform* parent);
};
