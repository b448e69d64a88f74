#pragma once
// The popups that the player-data service and the shop open, reached through hooks so that the
// rules do not depend on the popup layer. The popup layer connects them at start-up:
//   ShowAlert       -> PopupManager::ShowAlert(content, none, true) (a one-button alert)
//   ShowLackItem    -> PopupManager::ShowLackItemPopup(itemType, amount)
//   ShowLoading     -> PopupManager::ShowLoading()
//   HideLoading     -> PopupManager::HideLoading()
// An unconnected hook logs what would have been shown and does nothing else.
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"

#include <functional>
#include <string>

class PopupHooks {
 public:
  static inline std::function<void(const std::string& content)> ShowAlertHook;
  static inline std::function<void(E_ItemType itemType, const LargeNumber& amount)> ShowLackItemHook;
  static inline std::function<void()> ShowLoadingHook;
  static inline std::function<void()> HideLoadingHook;

  static void ShowAlert(const std::string& content);
  static void ShowLackItem(E_ItemType itemType, const LargeNumber& amount);
  static void ShowLoading();
  static void HideLoading();
  // Disconnects every hook.
  static void Reset();
};
