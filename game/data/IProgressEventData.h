#pragma once
// One step of an event's staged reward track, as the track rules read it (HarvestEventData and
// RankEventData rows): the event key, the items to collect for the step and the reward row.
#include <string>

namespace GameData {

class IProgressEventData {
 public:
  virtual ~IProgressEventData() = default;
  virtual const std::string& EventKey() const = 0;
  virtual int NeedCount() const = 0;
  virtual int RewardIdx() const = 0;
};

}  // namespace GameData
