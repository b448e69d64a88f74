/*
 * Shows a single card large in a popup of its own: Build assembles the panel around a card view,
 * and SetCard, called once the popup exists, fills that view.
 */
#include "game/minigames/Event_CollectionCardViewPopup.h"

#include "engine/core/GameObject.h"
#include "game/minigames/Event_CollectionCard.h"
#include "game/ui/PopupPrefabs.h"

void Event_CollectionCardViewPopup::SetCard(std::shared_ptr<GameData::CollectionEventData> data) {
  if (Event_CollectionCard* view = card.TryGet()) view->SetData(std::move(data));
}

eng::GameObject& Event_CollectionCardViewPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(Event_CollectionCard::VIEW_POPUP_KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {640.f, 900.f});
  // Built as not clickable, so a tap on the large card does not open another view on top.
  Event_CollectionCard& view = Event_CollectionCard::Build(panel, "Card", {0.f, -10.f}, {520.f, 760.f}, false);
  PopupPrefabs::AddCloseButton(panel);
  auto& popup = root.AddComponent<Event_CollectionCardViewPopup>();
  popup.card = &view;
  return root;
}
