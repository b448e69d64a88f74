/*
 * Links the button on the same object to a popup request, from Start until OnDestroy.
 */
#include "game/ui/ShowPopupButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/E_PopupType.h"
#include "game/ui/PopupManager.h"

void ShowPopupButton::Start() {
  button = GetComponent<eng::Button>();
  if (eng::Button* b = button.TryGet()) {
    // The listener checks this Ref at click time instead of holding a raw pointer to the
    // component.
    eng::Ref<ShowPopupButton> self(this);
    b->onClick.AddListener([self] {
      if (ShowPopupButton* s = self.TryGet()) s->OnClick();
    });
  }
}

void ShowPopupButton::OnDestroy() {
  if (eng::Button* b = button.TryGet()) b->onClick.RemoveAllListeners();
}

void ShowPopupButton::OnClick() { PopupManager::Instance()->Add(popupAddrKey, E_PopupType::Default).Forget(); }
