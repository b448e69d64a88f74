#pragma once
// A pickup of the current event's item: grants its amount of the item named by the current
// event's key, once per drop (a new Drop, and every reset, clear the mark). Its pop only turns
// it upright, and its arrival punches the HUD target.
#include "game/core/E_EventType.h"
#include "game/drops/BaseDroppable.h"

class DroppedEventCoin : public BaseDroppable {
 public:
  ENG_CLONEABLE(DroppedEventCoin)
  static constexpr const char* ITEM_SOUND = "sfx_item_get";

  E_EventType eventType = E_EventType::Event_Harvest;

  void Drop() override;
  // Grants at once, without animation and without deactivating.
  void CollectImmediately();
  bool RewardProcessed() const { return rewardProcessed; }

 protected:
  void OnCollected() override;
  void PlayCollectEffect(const eng::Vector3& position) override;
  eng::Task<void> PlayCollectAnimation() override;
  void OnArrivedAtTarget() override;
  void DeactivateAndReset(eng::GameObject& obj) override;

 private:
  void Grant(bool immediately);

  bool rewardProcessed = false;
};
