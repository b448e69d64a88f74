#include "game/services/AdManager.h"

#include "game/core/GameRoot.h"
#include "game/services/OvAnalyticsProp.h"
#include "sdk/attribution/Attribution.h"

#include <string>

void AdManager::AppsFlyerOnRequestResponse(int statusCode) {
  sdk::Attribution::Current().Log("AppsFlyerOnRequestResponse", " status code " + std::to_string(statusCode));
  isInitAppsflyer = true;
  GameRoot::TAP().AppsflyerSendReadyLog();
}
