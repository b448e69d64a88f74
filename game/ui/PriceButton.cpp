/*
 * Fills in the parts of a buy button, skipping any part whose reference is empty. The SetPrice
 * overloads funnel into one another, from int to LargeNumber to string, and the last one writes
 * the text. SetAds writes to the same text, so the later call wins.
 */
#include "game/ui/PriceButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/Const.h"
#include "game/core/EnumTable.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/DefaultButton.h"
#include "game/ui/E_AtlasType.h"

void PriceButton::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(button);
  remap.Remap(titleText);
  remap.Remap(priceText);
  remap.Remap(goodsIcon);
  remap.Remap(adsIcon);
  remap.Remap(redDot);
}

void PriceButton::Awake() {
  // Until this has run, or when button is empty, GetDefaultButton returns null.
  if (eng::Button* b = button.TryGet()) defaultButton = b->GetComponent<DefaultButton>();
}

void PriceButton::SetAds() {
  if (eng::Image* icon = goodsIcon.TryGet()) icon->GetGameObject().SetActive(false);
  if (eng::GameObject* ads = adsIcon.TryGet()) ads->SetActive(true);
  if (eng::Text* text = priceText.TryGet()) {
    text->SetText(ADS_TEXT);
    text->SetColor(eng::Color(1.f, 1.f, 1.f, 1.f));
  }
}

void PriceButton::SetPrice(E_ItemType goodsType, int price) { SetPrice(goodsType, LargeNumber(price)); }

void PriceButton::SetPrice(E_ItemType goodsType, const LargeNumber& price) {
  SetPrice(price);
  if (eng::Image* icon = goodsIcon.TryGet()) {
    AtlasManager* atlas = AtlasManager::Instance();
    // Without an atlas manager the icon's sprite is cleared, while the price text above is still
    // set.
    icon->SetSprite(atlas ? atlas->GetSprite(E_AtlasType::Item, std::string(EnumName(goodsType))) : nullptr);
  }
}

void PriceButton::SetPrice(const LargeNumber& price) { SetPrice(AlphabeticNotationExtension::ToAlphabet(price)); }

void PriceButton::SetPrice(const std::string& price) {
  if (eng::Text* text = priceText.TryGet()) text->SetText(price);
}

// The price colour belongs to this method and SetAds; SetPrice leaves it alone. Called after
// SetAds, it recolours the advert text as well.
void PriceButton::SetInteractable(bool isInteractable) {
  if (eng::Button* b = button.TryGet()) b->SetInteractable(isInteractable);
  if (eng::Text* text = priceText.TryGet())
    text->SetColor(Const::ParseColor(isInteractable ? PRICE_COLOR : PRICE_COLOR_DISABLED));
}

void PriceButton::SetTitle(const std::string& title) {
  if (eng::Text* text = titleText.TryGet()) text->SetText(title);
}

void PriceButton::SetRedDot(bool isActive) {
  if (eng::GameObject* dot = redDot.TryGet()) dot->SetActive(isActive);
}
