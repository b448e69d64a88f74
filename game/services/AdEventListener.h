#pragma once
// One listener on the ad-mediation SDK's events that hands every event to the main thread before
// its handler runs (the SDK may raise events on any thread). The handler runs only while the
// listener lives: destroying it removes it from the SDK and drops events already on their way.
// Made and destroyed on the main thread of a running engine.
#include "sdk/ads/IAdMediation.h"

#include <functional>
#include <memory>

class AdEventListener {
 public:
  using Handler = std::function<void(const sdk::AdEvent&)>;

  AdEventListener(sdk::IAdMediation& mediation, Handler onMainThread);
  ~AdEventListener();
  AdEventListener(const AdEventListener&) = delete;
  AdEventListener& operator=(const AdEventListener&) = delete;

 private:
  sdk::IAdMediation& mediation_;
  sdk::IAdMediation::ListenerId id_ = 0;
  std::shared_ptr<Handler> handler_;
};
