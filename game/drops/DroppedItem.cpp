/*
 * Adds the pickup's value to the inventory under its itemType and, on arrival, adds the matching
 * sound to the base class's collect effect.
 */
#include "game/drops/DroppedItem.h"

#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/ui/SoundManager.h"

void DroppedItem::OnCollected() { GameServices::UDS().AddItem(itemType, GetValue()); }

void DroppedItem::PlayCollectEffect(const eng::Vector3& position) {
  BaseDroppable::PlayCollectEffect(position);
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlaySfxOneTime(itemType == E_ItemType::Coin_A ? COIN_SOUND : ITEM_SOUND, 1.f);
}
