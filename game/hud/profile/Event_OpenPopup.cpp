/*
 * Builds the notice that announces one mini-game event and handles its move button. Build
 * assembles the object tree first, then adds the component to the root and wires the button to it.
 * A tap runs OnClickMove, which takes the same path as the close button's OnClickClose, so nothing
 * here starts the event itself. The same builder serves each event, and only its arguments differ.
 */
#include "game/hud/profile/Event_OpenPopup.h"

#include "engine/assets/Localization.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ScriptLocalization.h"
#include "game/events/EventWidgets.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/ui/PopupPrefabs.h"

#include <string>

void Event_OpenPopup::OnClickMove() { OnClickClose(); }

eng::GameObject& Event_OpenPopup::Build(const std::string& key, const std::string& eventKey,
                                        const std::string& descriptionTerm, eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(key, parent);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 1000.f});
  eng::Localization& terms = eng::Engine::Get().Service<eng::Localization>();
  // The announcement's heading, the event's badge and name, what it is about, and the way in.
  eng::Text& heading = PlayerPopupPrefabs::AddLabel(panel, "Title", {0.f, 400.f}, {700.f, 90.f});
  heading.SetFontSize(52.f);
  heading.SetText(ScriptLocalization::Event::Popup_Event_Open_Title());
  eng::Image& badge = PopupPrefabs::AddImage(panel, "EventImage", {0.f, 170.f}, {300.f, 300.f});
  badge.SetRaycastTarget(false);
  // The event key chooses both the badge here and the name below, while the description comes from
  // its own term, so the three can be changed separately.
  EventWidgets::DressBadge(badge, eventKey);
  eng::Text& name = PlayerPopupPrefabs::AddLabel(panel, "EventName", {0.f, -40.f}, {760.f, 80.f});
  name.SetFontSize(48.f);
  name.SetText(EventWidgets::EventName(eventKey));
  std::string description = terms.TranslateOrEmpty(descriptionTerm);
  // An event whose term has no translation still gets a message: an empty result falls back to the
  // general opening text.
  if (description.empty()) description = ScriptLocalization::Event::Popup_Event_Open_Desc();
  eng::Text& message = PlayerPopupPrefabs::AddLabel(panel, "Message", {0.f, -170.f}, {740.f, 150.f});
  message.SetFontSize(36.f);
  message.SetText(description);
  eng::Button& move = PopupPrefabs::AddButton(panel, "MoveButton", {0.f, -370.f}, {400.f, 120.f});
  eng::Text& go = PlayerPopupPrefabs::AddLabel(move.GetTransform(), "Label", {0.f, 0.f}, {380.f, 100.f});
  go.SetFontSize(44.f);
  go.SetText(ScriptLocalization::Common::Common_Play());
  PopupPrefabs::AddCloseButton(panel);
  auto& popup = root.AddComponent<Event_OpenPopup>();
  popup.eventType = E_EventType::Event_MiniGame;
  // The listener holds a reference it can test, not a bare pointer, so a tap that arrives after
  // the popup is gone does nothing.
  eng::Ref<Event_OpenPopup> self(&popup);
  move.onClick.AddPersistentListener("Event_OpenPopup", "OnClickMove", [self] {
    if (auto* p = self.TryGet()) p->OnClickMove();
  });
  return root;
}
