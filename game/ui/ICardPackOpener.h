#pragma once
// What the popup layer's card-pack entry point (PopupManager::ShowCardPackPopup) hands its packs
// to: the card collection's pack flow, connected by the composition root. Opening completes when
// the flow's last popup has closed; it never fails (failures are the flow's to log).
#include "engine/core/Task.h"
#include "game/core/E_ItemType.h"

#include <vector>

class ICardPackOpener {
 public:
  virtual ~ICardPackOpener() = default;
  virtual eng::Task<void> ShowCardPackPopup(std::vector<E_ItemType> packList) = 0;
};
