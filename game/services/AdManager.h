#pragma once
// The ad service (persistent manager). Here: whether the attribution service has answered.
#include "game/core/Singleton.h"

class AdManager : public Singleton<AdManager> {
 public:
  // The attribution service has answered at least once.
  bool IsInitAppsflyer() const { return isInitAppsflyer; }
  // Every answer of the attribution service: logs its status code through the service's own
  // log, marks it as answered and sends the analytics events held back until now.
  void AppsFlyerOnRequestResponse(int statusCode);

 private:
  bool isInitAppsflyer = false;
};
