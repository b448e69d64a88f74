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
  // The item sprite of a (display) type and custom data, or null when there is none: the running
  // engine's CoreLinks::itemSprite, connected to the sprite-atlas service
  // (AtlasManager::GetItemSprite); unconnected, every lookup finds nothing.
  static eng::SpritePtr GetItemSprite(E_ItemType type, const std::string& customData);

  // Icon and amount; each part only when its widget is given.
  static void ApplyToUI(const ResolvedItemInfo& resolved, eng::Image* iconImage, eng::Text* amountText);
  // The icon: without a sprite a warning is logged and the image keeps its sprite.
  static void ApplyIconToUI(const ResolvedItemInfo& resolved, eng::Image* iconImage);
  // The amount as AlphabeticNotationExtension::ToAlphabet.
  static void ApplyAmountToUI(const ResolvedItemInfo& resolved, eng::Text& amountText);
};
