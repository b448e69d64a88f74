/*
 * Builds a fixed notice popup under the given parent: a panel holding a title, a message and a
 * close button, with the component added to the root last.
 */
#include "game/hud/profile/SaveDataPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/hud/profile/PlayerPopupPrefabs.h"
#include "game/ui/PopupPrefabs.h"

#include <string>

eng::GameObject& SaveDataPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {860.f, 600.f});
  PlayerPopupPrefabs::AddLabel(panel, "Title", {0.f, 200.f}, {700.f, 90.f}).SetText("Save Data");
  // The message box is 760 wide in an 860 panel, leaving 50 on each side.
  PlayerPopupPrefabs::AddLabel(panel, "Message", {0.f, 0.f}, {760.f, 240.f})
      .SetText("Your progress is saved on this device as you play.");
  PopupPrefabs::AddCloseButton(panel);
  root.AddComponent<SaveDataPopup>();
  return root;
}
