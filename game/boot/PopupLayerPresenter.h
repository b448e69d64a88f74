#pragma once
// The popups that the player-data service and the shop open, shown by the popup layer:
//   ShowAlert    -> PopupManager::ShowAlert(content, none, true) (a one-button alert)
//   ShowLackItem -> PopupManager::ShowLackItemPopup(itemType, amount)
//   ShowLoading  -> PopupManager::ShowLoading()
//   HideLoading  -> PopupManager::HideLoading()
//   IsEmpty      -> PopupManager::IsEmpty() (true without a popup layer)
#include "game/core/IPopupPresenter.h"

class PopupLayerPresenter final : public IPopupPresenter {
 public:
  void ShowAlert(const std::string& content) override;
  void ShowLackItem(E_ItemType itemType, const LargeNumber& amount) override;
  void ShowLoading() override;
  void HideLoading() override;
  bool IsEmpty() const override;
};
