#pragma once
// A pickup that grants an inventory item (coins, dice) and sounds "sfx_coin_get" for coins,
// "sfx_item_get" for everything else when it arrives.
#include "game/core/E_ItemType.h"
#include "game/drops/BaseDroppable.h"

class DroppedItem : public BaseDroppable {
 public:
  ENG_CLONEABLE(DroppedItem)
  static constexpr const char* COIN_SOUND = "sfx_coin_get";
  static constexpr const char* ITEM_SOUND = "sfx_item_get";

  E_ItemType itemType = E_ItemType::None;

 protected:
  void OnCollected() override;
  void PlayCollectEffect(const eng::Vector3& position) override;
};
