/*
 * Passes popup requests on to the PopupManager singleton. The commands use Instance() and
 * dereference it directly, while IsEmpty uses GetInstance(), where null means that no popup can be
 * open.
 */
#include "game/boot/PopupLayerPresenter.h"

#include "game/ui/PopupManager.h"

void PopupLayerPresenter::ShowAlert(const std::string& content) {
  PopupManager::Instance()->ShowAlert(content, {}, true);
}

void PopupLayerPresenter::ShowLackItem(E_ItemType itemType, const LargeNumber& amount) {
  PopupManager::Instance()->ShowLackItemPopup(itemType, amount);
}

void PopupLayerPresenter::ShowLoading() { PopupManager::Instance()->ShowLoading(); }

void PopupLayerPresenter::HideLoading() { PopupManager::Instance()->HideLoading(); }

bool PopupLayerPresenter::IsEmpty() const {
  PopupManager* popups = PopupManager::GetInstance();
  return !popups || popups->IsEmpty();
}
