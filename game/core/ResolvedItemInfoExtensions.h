#pragma once
// Putting a resolved item on screen: its icon from the item sprites and its amount as text.
#include "engine/ui/Sprite.h"
#include "game/core/ResolvedItemInfo.h"

#include <functional>
#include <string>

namespace eng {
class Image;
class Text;
}  // namespace eng

class ResolvedItemInfoExtensions {
 public:
  // The item sprite of a (display) type and custom data, or null when there is none. Connected by
  // the sprite-atlas service (AtlasManager::GetItemSprite); unset, every lookup finds nothing.
  static inline std::function<eng::SpritePtr(E_ItemType, const std::string& customData)> GetItemSprite;

  // Icon and amount; each part only when its widget is given.
  static void ApplyToUI(const ResolvedItemInfo& resolved, eng::Image* iconImage, eng::Text* amountText);
  // The icon: without a sprite a warning is logged and the image keeps its sprite.
  static void ApplyIconToUI(const ResolvedItemInfo& resolved, eng::Image* iconImage);
  // The amount as AlphabeticNotationExtension::ToAlphabet.
  static void ApplyAmountToUI(const ResolvedItemInfo& resolved, eng::Text& amountText);
};
