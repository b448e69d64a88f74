#pragma once
// The one queue of ad loads (a component on the ad service's object): the ad-mediation SDK
// loads one ad at a time. A request names a unit and its format; requests are de-duplicated by
// that pair (a request in flight or queued hands out its own stream); ScheduleNow puts a request
// at the front (a queued one moves there with its stream) without interrupting the load in
// flight. Each request's stream delivers one result (loaded or failed) and completes, or fails
// with an error (an unsupported format). A load that the SDK does not answer within 30 s of real
// time ends as a failure (code -1, "load timed out"), so the queue always goes on. Events of
// other units are ignored; the SDK's answer is handed to the main thread before it is delivered.
// The load call itself is made one frame after the listener is in place. Main thread only.
#include "engine/core/Component.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "game/services/AdLoadSchedulerResult.h"
#include "game/services/AdType.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class AdEventListener;

class AdLoadScheduler : public eng::Component {
 public:
  static constexpr double kLoadTimeoutSeconds = 30;
  static constexpr int kTimeoutErrorCode = -1;

  struct AdLoadRequest {
    std::string AdUnitId;
    AdType adType;
    eng::Subject<AdLoadSchedulerResult> Subject;
  };

  AdLoadScheduler();
  ~AdLoadScheduler() override;

  // Queues at the back (or hands out the stream of the same request in flight or queued).
  eng::Observable<AdLoadSchedulerResult> Schedule(const std::string& adUnitId, AdType adType);
  // Queues at the front (a queued same request moves there; one in flight stays as it is).
  eng::Observable<AdLoadSchedulerResult> ScheduleNow(const std::string& adUnitId, AdType adType);

  // The request in flight (none when idle) and the queued ones, next first.
  const AdLoadRequest* CurrentRequest() const { return currentRequest.get(); }
  std::vector<const AdLoadRequest*> QueuedRequests() const;

 private:
  struct InFlight;

  std::shared_ptr<AdLoadRequest> TryGetCurrentRequest(const std::string& adUnitId, AdType adType) const;
  std::deque<std::shared_ptr<AdLoadRequest>>::iterator GetExistingRequest(const std::string& adUnitId, AdType adType);
  // An addition to the queue: starts the next load when none is in flight.
  void OnAdded();
  void LoadNextAd();
  void Finish(const std::shared_ptr<InFlight>& load, const AdLoadSchedulerResult* result, std::exception_ptr error);
  static void LogAdLoadResult(const AdLoadSchedulerResult& result);

  std::deque<std::shared_ptr<AdLoadRequest>> scheduler;
  std::shared_ptr<AdLoadRequest> currentRequest;
  std::shared_ptr<InFlight> inFlight_;
};
