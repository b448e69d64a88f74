#pragma once
// Opens the popup named in its settings when its button is clicked.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace eng {
class Button;
}

class ShowPopupButton : public eng::Component {
 public:
  ENG_CLONEABLE(ShowPopupButton)
  ShowPopupButton() = default;
  ShowPopupButton(const ShowPopupButton& other) : eng::Component(other), popupAddrKey(other.popupAddrKey) {}

  std::string popupAddrKey;  // the popup's asset key, set on the asset
  eng::Ref<eng::Button> button;

  // Opens the popup (as a Default popup), without waiting for it.
  void OnClick();

 protected:
  void Start() override;
  void OnDestroy() override;
};
