/*
 * Simulates an ad service with real-time timers on the engine's scheduler. Load and Show build
 * events and pass them to RaiseLater, whose timer updates readiness and raises the event through
 * the hub in State. Timers hold State weakly, so those still pending when the service is destroyed
 * do nothing. InitializeSdk works the same way, and neither Load nor Show waits for it.
 */
#include "sdk/ads/LocalAdMediation.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <cmath>
#include <stdexcept>

namespace sdk {

LocalAdSettings::Load LocalAdSettings::ParseLoad(std::string_view text) {
  if (text == "loaded") return Load::Loaded;
  if (text == "failed") return Load::Failed;
  if (text == "silent") return Load::Silent;
  throw std::invalid_argument("ads.load_result must be \"loaded\", \"failed\" or \"silent\", not \"" +
                              std::string(text) + "\"");
}

LocalAdSettings::Show LocalAdSettings::ParseShow(std::string_view text) {
  if (text == "rewarded") return Show::Rewarded;
  if (text == "skipped") return Show::Skipped;
  if (text == "failed") return Show::Failed;
  throw std::invalid_argument("ads.reward_result must be \"rewarded\", \"skipped\" or \"failed\", not \"" +
                              std::string(text) + "\"");
}

LocalAdMediation::LocalAdMediation(LocalAdSettings settings) : settings_(std::move(settings)) {
  // Both delays are later handed to timers; the negated comparison rejects NaN as well as negative
  // values.
  if (!(settings_.initDelaySeconds >= 0) || !std::isfinite(settings_.initDelaySeconds))
    throw std::invalid_argument("ads.init_delay_seconds must be 0 or more");
  if (!(settings_.loadSeconds >= 0) || !std::isfinite(settings_.loadSeconds))
    throw std::invalid_argument("ads.load_seconds must be 0 or more");
}

void LocalAdMediation::InitializeSdk(InitializedCallback onInitialized) {
  eng::Log::Info("[AdMediation] Initialising (SDK key {})", sdkKey_.empty() ? "missing" : "set");
  std::weak_ptr<State> weak = state_;
  AdSdkConfiguration configuration{settings_.countryCode};
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, settings_.initDelaySeconds,
                                     [weak, configuration, onInitialized] {
                                       // The locked pointer keeps State alive while the callback
                                       // runs, even if the callback destroys the service.
                                       auto state = weak.lock();
                                       if (!state) return;
                                       // Set before the callback, so IsInitialized and CountryCode
                                       // already give the finished state inside it.
                                       state->initialized = true;
                                       if (onInitialized) onInitialized(configuration);
                                     });
}

AdInfo LocalAdMediation::Info(AdFormat format, const std::string& adUnitId) const {
  const char* text = format == AdFormat::Rewarded ? "REWARDED" : format == AdFormat::Interstitial ? "INTER" : "BANNER";
  return AdInfo{kNetwork, settings_.revenueUsd, text, adUnitId, ""};
}

void LocalAdMediation::RaiseLater(double seconds, AdEvent event) {
  std::weak_ptr<State> weak = state_;
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Realtime, seconds, [weak, event = std::move(event)] {
    auto state = weak.lock();
    if (!state) return;
    // The unit becomes ready when the timer fires, not when the load is requested, and before the
    // listeners run, so one of them can show it at once. The set holds a unit once: two loads give
    // two Loaded events but one show.
    if (event.kind == AdEventKind::Loaded) state->ready.insert({event.format, event.adUnitId});
    state->hub.Raise(event);
  });
}

void LocalAdMediation::Load(AdFormat format, const std::string& adUnitId) {
  eng::Log::Info("[AdMediation] Loading a {} ad", AdFormatName(format));
  AdEvent event{.format = format, .kind = AdEventKind::Loaded, .adUnitId = adUnitId};
  switch (settings_.load) {
    case LocalAdSettings::Load::Loaded:
      event.info = Info(format, adUnitId);
      break;
    case LocalAdSettings::Load::Failed:
      event.kind = AdEventKind::LoadFailed;
      event.error = {204, "No fill"};
      break;
    case LocalAdSettings::Load::Silent:
      // No timer is started, so neither Loaded nor LoadFailed follows and the unit's readiness
      // stays as it was.
      return;  // never answers
  }
  RaiseLater(settings_.loadSeconds, std::move(event));
}

void LocalAdMediation::Show(AdFormat format, const std::string& adUnitId) {
  const AdInfo info = Info(format, adUnitId);
  // Even a delay of 0 goes through the scheduler. Each event of one show carries the same info,
  // failures included.
  auto at = [&](double seconds, AdEventKind kind) {
    AdEvent event{.format = format, .kind = kind, .adUnitId = adUnitId, .info = info};
    if (kind == AdEventKind::DisplayFailed) event.error = {-23, "The ad could not be displayed"};
    if (kind == AdEventKind::RewardReceived) event.reward = {"reward", 1};
    RaiseLater(seconds, std::move(event));
  };
  // erase returns how many entries it removed, so this one step both tests readiness and uses it
  // up. A second show without a new load fails to display, and a unit is spent even when the
  // setting makes the show fail.
  if (state_->ready.erase({format, adUnitId}) == 0) {
    at(0, AdEventKind::DisplayFailed);
    return;
  }
  if (settings_.show == LocalAdSettings::Show::Failed) {
    at(0, AdEventKind::DisplayFailed);
    return;
  }
  eng::Log::Info("[AdMediation] Playing a {} ad", AdFormatName(format));
  at(0, AdEventKind::Displayed);
  at(0, AdEventKind::RevenuePaid);
  // Interstitials get no reward. A rewarded show has Displayed and RevenuePaid due at 0 s,
  // RewardReceived at 0.1 s and Hidden at 0.2 s, so the reward is due before the close; Skipped
  // leaves out just the 0.1 s step.
  if (format == AdFormat::Rewarded && settings_.show == LocalAdSettings::Show::Rewarded)
    at(0.1, AdEventKind::RewardReceived);
  at(0.2, AdEventKind::Hidden);
}

void LocalAdMediation::StartBannerAutoRefresh(const std::string&) {
  eng::Log::Info("[AdMediation] Banner auto-refresh started");
}
void LocalAdMediation::ShowBanner(const std::string&) { eng::Log::Info("[AdMediation] Banner shown"); }
void LocalAdMediation::HideBanner(const std::string&) { eng::Log::Info("[AdMediation] Banner hidden"); }

}  // namespace sdk
