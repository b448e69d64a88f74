#pragma once
// The face of a buy button: title, price with its currency icon, an advert variant and a red dot.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"

#include <string>

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng
class DefaultButton;

class PriceButton : public eng::Component {
 public:
  ENG_CLONEABLE(PriceButton)
  PriceButton() = default;
  PriceButton(const PriceButton&) = default;
  void RemapReferences(const eng::ObjectRemap& remap) override;

  static constexpr const char* ADS_TEXT = "AD";
  static constexpr const char* PRICE_COLOR = "#FFFFFF";
  static constexpr const char* PRICE_COLOR_DISABLED = "#E42220";

  // Set on the asset.
  eng::Ref<eng::Button> button;
  eng::Ref<eng::Text> titleText;
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::Image> goodsIcon;
  eng::Ref<eng::GameObject> adsIcon;
  eng::Ref<eng::GameObject> redDot;
  // The DefaultButton on the button's object, looked up when the component wakes up.
  eng::Ref<DefaultButton> defaultButton;

  // The advert variant: no currency icon, the advert icon, "AD" in white.
  void SetAds();
  void SetPrice(E_ItemType goodsType, int price);
  // The price in alphabetic notation and the currency's icon from the item atlas.
  void SetPrice(E_ItemType goodsType, const LargeNumber& price);
  void SetPrice(const LargeNumber& price);
  void SetPrice(const std::string& price);
  // The button's interactable state, and the price in white or, when not interactable, red.
  void SetInteractable(bool isInteractable);
  void SetTitle(const std::string& title);
  void SetRedDot(bool isActive);
  eng::Button* GetButton() const { return button.TryGet(); }
  DefaultButton* GetDefaultButton() const { return defaultButton.TryGet(); }

 protected:
  void Awake() override;
};
