#pragma once
// The popups that the player-data service and the shop open, implemented by the popup layer and
// connected by the composition root (PopupHooks::Connect).
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"

#include <string>

class IPopupPresenter {
 public:
  virtual ~IPopupPresenter() = default;
  // A one-button alert.
  virtual void ShowAlert(const std::string& content) = 0;
  virtual void ShowLackItem(E_ItemType itemType, const LargeNumber& amount) = 0;
  virtual void ShowLoading() = 0;
  virtual void HideLoading() = 0;
  // No popup is open and the loading overlay is not shown.
  virtual bool IsEmpty() const { return true; }
};
