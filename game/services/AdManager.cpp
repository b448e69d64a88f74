#include "game/services/AdManager.h"

#include "game/services/GameServices.h"
#include "game/services/OvAnalyticsProp.h"
#include "sdk/attribution/Attribution.h"

#include <string>

void AdManager::AppsFlyerOnRequestResponse(int statusCode) {
  sdk::Attribution::Current().Log("AppsFlyerOnRequestResponse", " status code " + std::to_string(statusCode));
  isInitAppsflyer = true;
  GameServices::TAP().AppsflyerSendReadyLog();
}
