#pragma once
// One icon of the slot machine: its sprite (whose name is the icon's name), an optional blurred
// sprite shown while the reel spins fast, and its own win-object templates. The controller's
// icon array shares these objects with every reel.
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "game/slot/kestrom/WinSymbolBehavior.h"

#include <memory>
#include <string>
#include <vector>

namespace Kestrom {

class SlotIcon {
 public:
  eng::SpritePtr iconSprite;
  eng::SpritePtr iconBlur;
  bool useWildSubstitute = true;
  // Win-object templates (objects that carry a WinSymbolBehavior).
  std::vector<eng::Ref<WinSymbolBehavior>> winPrefabs;

  // The first own template whose win tag contains `tag`, or null.
  WinSymbolBehavior* GetWinPrefab(const std::string& tag) const {
    for (const auto& p : winPrefabs)
      if (WinSymbolBehavior* w = p.TryGet(); w && w->WinTag().find(tag) != std::string::npos) return w;
    return nullptr;
  }
  std::string Name() const { return iconSprite ? iconSprite->name : std::string(); }
};

using SlotIconArray = std::vector<std::shared_ptr<SlotIcon>>;

}  // namespace Kestrom
