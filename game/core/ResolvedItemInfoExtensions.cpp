/*
 * Fills an icon and a text widget from a resolved item, using its display type and amount and
 * leaving the actual ones aside. The sprite comes from a function held in CoreLinks, so this code
 * needs no link to the sprite source.
 */
#include "game/core/ResolvedItemInfoExtensions.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AlphabeticNotationExtension.h"
#include "game/core/CoreLinks.h"

eng::SpritePtr ResolvedItemInfoExtensions::GetItemSprite(E_ItemType type, const std::string& customData) {
  CoreLinks* links = CoreLinks::TryGet();
  // Both the links and the function may be absent; either case gives null, just like a failed
  // lookup.
  return links && links->itemSprite ? links->itemSprite(type, customData) : nullptr;
}

void ResolvedItemInfoExtensions::ApplyToUI(const ResolvedItemInfo& resolved, eng::Image* iconImage,
                                           eng::Text* amountText) {
  ApplyIconToUI(resolved, iconImage);
  // The amount step takes a reference, so null has to be stopped here; the icon step checks its
  // own pointer.
  if (amountText) ApplyAmountToUI(resolved, *amountText);
}

void ResolvedItemInfoExtensions::ApplyIconToUI(const ResolvedItemInfo& resolved, eng::Image* iconImage) {
  if (!iconImage) return;
  eng::SpritePtr sprite = GetItemSprite(resolved.DisplayType, resolved.CustomData);
  if (!sprite) {
    eng::Log::Warning("[ResolvedItemInfoExtensions] Failed to get sprite for DisplayType: {}",
                      EnumToString(resolved.DisplayType));
    return;
  }
  iconImage->SetSprite(std::move(sprite));
}

void ResolvedItemInfoExtensions::ApplyAmountToUI(const ResolvedItemInfo& resolved, eng::Text& amountText) {
  amountText.SetText(AlphabeticNotationExtension::ToAlphabet(resolved.DisplayAmount));
}
