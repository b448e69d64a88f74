#pragma once
// An item after resolution: what to show and what to grant (ItemTypeExtensions::ResolveItem).
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"

#include <string>

struct ResolvedItemInfo {
  E_ItemType DisplayType = E_ItemType::None;
  LargeNumber DisplayAmount;
  E_ItemType ActualType = E_ItemType::None;
  LargeNumber ActualAmount;
  // The reward's custom data (for a booster, its name).
  std::string CustomData;

  ResolvedItemInfo() = default;
  ResolvedItemInfo(E_ItemType displayType, LargeNumber displayAmount, E_ItemType actualType, LargeNumber actualAmount,
                   std::string customData)
      : DisplayType(displayType),
        DisplayAmount(displayAmount),
        ActualType(actualType),
        ActualAmount(actualAmount),
        CustomData(std::move(customData)) {}
};
