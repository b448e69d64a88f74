#pragma once
// The harvest button's reward-track bar: the current harvest event's currency (the abstract
// Event_Harvest, resolved by the item store) over Event_HarvestUtils' track.
#include "engine/core/Math.h"
#include "game/events/Event_HarvestUtils.h"
#include "game/events/TrackRewardProgress.h"

class HarvestRewardProgress final : public TrackRewardProgress<Event_HarvestUtils> {
 public:
  static constexpr const char* NAME = "RewardProgress";

  E_EventType GetEventType() const override { return E_EventType::Event_Harvest; }
  E_ItemType GetItemType() const override { return E_ItemType::Event_Harvest; }
  std::string GetDebugPrefix() const override { return "HarvestRewardProgress"; }

  // "RewardProgress" under `parent` with its widgets.
  static HarvestRewardProgress& Build(eng::Transform& parent, eng::Vector2 pos);
};
