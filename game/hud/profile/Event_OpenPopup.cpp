#include "game/hud/profile/Event_OpenPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/ui/PopupPrefabs.h"

#include <string>

void Event_OpenPopup::OnClickMove() { OnClickClose(); }

eng::GameObject& Event_OpenPopup::Build(const std::string& key, const std::string& title, eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 700.f});
  PlayerPopupPrefabs::AddLabel(panel, "Title", {0.f, 240.f}, {760.f, 100.f}).SetText(title);
  PlayerPopupPrefabs::AddLabel(panel, "Message", {0.f, 40.f}, {760.f, 200.f}).SetText("A new event has started!");
  eng::Button& move = PopupPrefabs::AddButton(panel, "MoveButton", {0.f, -200.f}, {400.f, 120.f});
  PlayerPopupPrefabs::AddLabel(move.GetTransform(), "Label", {0.f, 0.f}, {380.f, 100.f}).SetText("Go");
  PopupPrefabs::AddCloseButton(panel);
  auto& popup = root.AddComponent<Event_OpenPopup>();
  popup.eventType = E_EventType::Event_MiniGame;
  eng::Ref<Event_OpenPopup> self(&popup);
  move.onClick.AddPersistentListener("Event_OpenPopup", "OnClickMove", [self] {
    if (auto* p = self.TryGet()) p->OnClickMove();
  });
  return root;
}
