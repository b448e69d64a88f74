/*
 * Each call looks the presenter up afresh through CoreLinks and passes the request on, so a newly
 * connected or disconnected presenter counts from the next call. The loading calls do nothing when
 * there is none.
 */
#include "game/core/PopupHooks.h"

#include "engine/core/Log.h"
#include "game/core/CoreLinks.h"
#include "game/core/IPopupPresenter.h"

namespace {

// The pointer is borrowed: use it within the call and do not store it, since a later Connect can
// release the presenter.
IPopupPresenter* Presenter() {
  CoreLinks* links = CoreLinks::TryGet();
  return links ? links->popups.get() : nullptr;
}

}  // namespace

void PopupHooks::Connect(std::shared_ptr<IPopupPresenter> presenter) { CoreLinks::Get().popups = std::move(presenter); }

void PopupHooks::ShowAlert(const std::string& content) {
  if (IPopupPresenter* presenter = Presenter())
    presenter->ShowAlert(content);
  else
    eng::Log::Info("[PopupHooks] No popup layer: alert \"" + content + "\" not shown");
}

void PopupHooks::ShowLackItem(E_ItemType itemType, const LargeNumber& amount) {
  if (IPopupPresenter* presenter = Presenter())
    presenter->ShowLackItem(itemType, amount);
  else
    eng::Log::Info("[PopupHooks] No popup layer: lack of {} {} not shown", amount.ToString(), EnumToString(itemType));
}

void PopupHooks::ShowLoading() {
  if (IPopupPresenter* presenter = Presenter()) presenter->ShowLoading();
}

void PopupHooks::HideLoading() {
  if (IPopupPresenter* presenter = Presenter()) presenter->HideLoading();
}

bool PopupHooks::IsEmpty() {
  IPopupPresenter* presenter = Presenter();
  // A missing presenter counts as empty, so code waiting for popups to close is not held up.
  return !presenter || presenter->IsEmpty();
}
