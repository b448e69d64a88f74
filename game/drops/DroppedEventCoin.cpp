/*
 * Turns a collected event pickup into an item of the event that is running at that moment. Both
 * ways of collecting, OnCollected after the flight and CollectImmediately, end in Grant, which
 * uses rewardProcessed to pay out once. Drop and DeactivateAndReset clear that mark, so a reused
 * object can pay again.
 */
#include "game/drops/DroppedEventCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/core/EnumTable.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/drops/DropManager.h"
#include "game/events/EventHelper.h"
#include "game/services/GameServices.h"
#include "game/ui/SoundManager.h"

void DroppedEventCoin::Drop() {
  rewardProcessed = false;
  BaseDroppable::Drop();
}

void DroppedEventCoin::OnCollected() { Grant(false); }

void DroppedEventCoin::CollectImmediately() { Grant(true); }

void DroppedEventCoin::Grant(bool immediately) {
  const LargeNumber value = GetValue();
  // A zero value leaves before the mark is set, so the pickup can still grant once it has a value.
  if (value.IsZero()) return;
  if (rewardProcessed) {
    eng::Log::Warning("[DroppedEventCoin] Reward already processed for " + GetGameObject().Name());
    return;
  }
  // Marked before the event is looked up. If no event is running, or its key is not the name of an
  // E_ItemType, nothing is granted and the drop still counts as spent.
  rewardProcessed = true;
  const auto current = EventHelper::GetCurrentEvent(eventType, true);
  if (!current) return;
  const std::optional<E_ItemType> type = EnumTryParse<E_ItemType>(current->event_key);
  if (!type) return;
  GameServices::UDS().AddItem(*type, value);
  if (immediately)
    eng::Log::Info("[DroppedEventCoin] Collected immediately (out of bounds): {0} of {1}", value.ToString(),
                   EnumName(*type));
  else
    eng::Log::Info("[DroppedEventCoin] Collected {0} of {1}", value.ToString(), EnumName(*type));
}

eng::Task<void> DroppedEventCoin::PlayCollectAnimation() {
  eng::Tween rotate = eng::Tweens::Rotate(GetTransform(), eng::Vector3(0.f), 0.25f)
                          .SetEase(eng::Ease::OutQuad)
                          .SetLink(GetGameObject());
  co_await rotate.AwaitCompletion();
}

void DroppedEventCoin::OnArrivedAtTarget() {
  eng::GameObject* target = GetMoveTarget();
  DropManager* drops = DropManager::Instance();
  // The target or the manager can be missing; then only the punch is left out.
  if (target && drops) drops->ApplyMoveTargetPunchScalePublic(target);
}

void DroppedEventCoin::PlayCollectEffect(const eng::Vector3& position) {
  BaseDroppable::PlayCollectEffect(position);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfxOneTime(ITEM_SOUND, 1.f);
}

void DroppedEventCoin::DeactivateAndReset(eng::GameObject& obj) {
  rewardProcessed = false;
  BaseDroppable::DeactivateAndReset(obj);
}
