#pragma once
// The analytics facade as the shared code sees it: one event with its parameters. Implemented
// over the analytics service and connected by the game's services (CoreLinks::analytics).
#include "game/core/OvParameter.h"

#include <string>
#include <vector>

class IGameAnalytics {
 public:
  virtual ~IGameAnalytics() = default;
  // Sends the event to every analytics backend; failures reach the caller.
  virtual void SendEvent(const std::string& eventName, std::vector<OvParameter> parameters) = 0;
};
