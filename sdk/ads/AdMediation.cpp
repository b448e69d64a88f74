/*
 * Maps the "ads.*" settings onto the local mediation service, checks them, and builds that service
 * on first use. Current asks the engine for its AdMediation and goes through Get, which keeps an
 * installed implementation if there is one. CheckSettings validates and stores nothing; Get reads
 * the settings itself when it builds.
 */
#include "sdk/ads/AdMediation.h"

#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "sdk/ads/LocalAdMediation.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace sdk {
namespace {

bool IsUnitId(const std::string& id) {
  // An empty id fails here, so callers that allow one test for it first; "00ab34cd56ef7890"
  // passes, the same text with "AB" does not.
  if (id.size() != 16) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

LocalAdSettings FromSettings(const eng::Settings& settings) {
  LocalAdSettings local;
  local.initDelaySeconds = settings.GetDouble("ads.init_delay_seconds");
  local.countryCode = settings.GetString("ads.country_code");
  local.load = LocalAdSettings::ParseLoad(settings.GetString("ads.load_result"));
  local.loadSeconds = settings.GetDouble("ads.load_seconds");
  local.revenueUsd = settings.GetDouble("ads.revenue_usd");
  local.show = LocalAdSettings::ParseShow(settings.GetString("ads.reward_result"));
  return local;
}

}  // namespace

IAdMediation& AdMediation::Current() { return eng::Engine::Get().Service<AdMediation>().Get(); }

void AdMediation::CheckSettings(const eng::Settings& settings) {
  auto fail = [](const std::string& key, const std::string& what, const std::string& value) {
    throw eng::SettingsError("setting '" + key + "' must be " + what + ", not \"" + eng::MessageValue(value) + "\"");
  };
  // Runs a parser just for its exception: std::invalid_argument becomes a SettingsError naming the
  // key, and the parsed value is dropped.
  auto outcome = [&](const char* key, const char* what, auto parse) {
    const std::string text = settings.GetString(key);
    try {
      parse(text);
    } catch (const std::invalid_argument&) {
      fail(key, what, text);
    }
  };
  outcome("ads.load_result", "\"loaded\", \"failed\" or \"silent\"", LocalAdSettings::ParseLoad);
  outcome("ads.reward_result", "\"rewarded\", \"skipped\" or \"failed\"", LocalAdSettings::ParseShow);
  for (const char* key : {"ads.init_delay_seconds", "ads.load_seconds", "ads.revenue_usd"}) {
    const double v = settings.GetDouble(key);
    // Negating v >= 0 also catches NaN, which fails every ordered comparison; positive infinity
    // passes that test and is caught by isfinite.
    if (!(v >= 0) || !std::isfinite(v)) fail(key, "0 or more", std::to_string(v));
  }
  for (const char* key : {"ads.reward_unit_main", "ads.interstitial_unit_main", "ads.banner_unit"}) {
    const std::string id = settings.GetString(key);
    if (!id.empty() && !IsUnitId(id)) fail(key, "empty or 16 lower-case hex digits", id);
  }
  // Unlike the single units above, an empty entry in a list is rejected, while an empty list
  // passes.
  for (const char* key : {"ads.reward_unit_steps", "ads.interstitial_unit_steps"})
    for (const std::string& id : settings.GetStringList(key))
      if (!IsUnitId(id)) fail(key, "a list of 16 lower-case hex digits each", id);
}

IAdMediation& AdMediation::Get() {
  // Without a settings file (tests that run no start-up) the local service plays its defaults.
  if (!current_) {
    eng::Environment& environment = eng::Environment::Get();
    current_ = std::make_shared<LocalAdMediation>(environment.HasSettings() ? FromSettings(environment.GetSettings())
                                                                            : LocalAdSettings{});
  }
  // The implementation stays until Use replaces it, so callers should not hold this reference
  // across a Use. After Use(nullptr) the next Get builds a local one again.
  return *current_;
}

}  // namespace sdk
