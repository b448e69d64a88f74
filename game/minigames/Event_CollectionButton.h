#pragma once
// The stage HUD's album button: opens "Popup_Event_Collection" (closable by the back key) while
// the stage accepts a click. The HUD shows it under "Collection_Event_{key}" while the collection
// event runs.
#include "game/stage/StageButtonBase.h"

#include <string>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class Event_CollectionButton : public StageButtonBase {
 public:
  // Makes the HUD object's button (added when it has none) the album button.
  static Event_CollectionButton& Attach(eng::GameObject& go);

 protected:
  void ExecuteOnClick() override;
};
