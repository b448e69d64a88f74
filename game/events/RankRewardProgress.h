#pragma once
// The rank race overlay's reward-track bar: the current cycle's item (the abstract Event_Rank,
// resolved by the item store) over Event_RankUtils' track. The overlay starts its checks.
#include "engine/core/Math.h"
#include "game/events/Event_RankUtils.h"
#include "game/events/TrackRewardProgress.h"

class RankRewardProgress final : public TrackRewardProgress<Event_RankUtils> {
 public:
  static constexpr const char* NAME = "RewardProgress";

  E_EventType GetEventType() const override { return E_EventType::Event_Rank; }
  E_ItemType GetItemType() const override { return E_ItemType::Event_Rank; }
  std::string GetDebugPrefix() const override { return "RankRewardProgress"; }

  // "RewardProgress" under `parent` with its widgets.
  static RankRewardProgress& Build(eng::Transform& parent, eng::Vector2 pos);
};
