/*
 * Puts the album behind a HUD button: Attach adds the component and its click listener, and
 * ExecuteOnClick adds the popup.
 */
#include "game/minigames/Event_CollectionButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/minigames/Event_CollectionPopup.h"
#include "game/ui/PopupManager.h"

void Event_CollectionButton::ExecuteOnClick() {
  PopupManager::Instance()->Add(Event_CollectionPopup::KEY, E_PopupType::Default, PopupManager::Action{});
}

Event_CollectionButton& Event_CollectionButton::Attach(eng::GameObject& go) {
  // A repeated call returns here, before AddListener, so one tap does not run OnClick twice.
  if (auto* existing = go.GetComponent<Event_CollectionButton>()) return *existing;
  eng::Button& button = go.GetOrAddComponent<eng::Button>();
  auto& view = go.AddComponent<Event_CollectionButton>();
  eng::Ref<Event_CollectionButton> self(&view);
  button.onClick.AddListener([self] {
    if (auto* b = self.TryGet()) b->OnClick();
  });
  return view;
}
