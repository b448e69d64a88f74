#pragma once
// The opening notice of a mini-game event ("Popup_" + event key + "_Open"): its move button
// closes it, and the stage HUD reacts to the closing.
#include "game/core/E_EventType.h"
#include "game/ui/PopupRoot.h"

#include <string>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class Event_OpenPopup : public PopupRoot {
 public:
  static constexpr const char* EGG_DROP_KEY = "Popup_Event_EggDrop_Open";
  static constexpr const char* TREASURE_HUNTER_KEY = "Popup_Event_TreasureHunter_Open";

  E_EventType eventType = E_EventType::Event_MiniGame;

  void OnClickMove();

  // The asset of one event's notice: `key`, with the event's badge and name (`eventKey`), the
  // description term `descriptionTerm` and the button that goes to it.
  static eng::GameObject& Build(const std::string& key, const std::string& eventKey,
                                const std::string& descriptionTerm, eng::Transform* parent);
};
