#pragma once
// One line of the collection text: an item type's display name, the sum of its pickups' amounts
// and how many pickups were summed.
#include "game/core/LargeNumber.h"

#include <string>

struct CollectionDisplayInfo {
  std::string ItemTypeName;
  LargeNumber TotalAmount = LargeNumber::Zero();
  int Count = 0;
};
