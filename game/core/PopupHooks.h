#pragma once
// The popups that the player-data service and the shop open, shown through the running engine's
// popup presenter (CoreLinks::popups) so that the rules do not depend on the popup layer. The
// composition root connects the popup layer at start-up; tests connect a fake. Unconnected, an
// alert or a lack of items is logged and nothing else happens.
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"

#include <memory>
#include <string>

class IPopupPresenter;

class PopupHooks {
 public:
  // Connects the running engine's popup presenter (null disconnects it).
  static void Connect(std::shared_ptr<IPopupPresenter> presenter);

  static void ShowAlert(const std::string& content);
  static void ShowLackItem(E_ItemType itemType, const LargeNumber& amount);
  static void ShowLoading();
  static void HideLoading();
  // No popup is open and no loading overlay is shown (true without a popup layer).
  static bool IsEmpty();
};
