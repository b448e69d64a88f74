#include "game/core/PopupHooks.h"

#include "engine/core/Log.h"

void PopupHooks::ShowAlert(const std::string& content) {
  if (ShowAlertHook)
    ShowAlertHook(content);
  else
    eng::Log::Info("[PopupHooks] No popup layer: alert \"" + content + "\" not shown");
}

void PopupHooks::ShowLackItem(E_ItemType itemType, const LargeNumber& amount) {
  if (ShowLackItemHook)
    ShowLackItemHook(itemType, amount);
  else
    eng::Log::Info("[PopupHooks] No popup layer: lack of {} {} not shown", amount.ToString(), EnumToString(itemType));
}

void PopupHooks::ShowLoading() {
  if (ShowLoadingHook) ShowLoadingHook();
}

void PopupHooks::HideLoading() {
  if (HideLoadingHook) HideLoadingHook();
}

void PopupHooks::Reset() {
  ShowAlertHook = nullptr;
  ShowLackItemHook = nullptr;
  ShowLoadingHook = nullptr;
  HideLoadingHook = nullptr;
}
