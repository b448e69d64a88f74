/*
 * Runs ad loads one after another from a queue of shared requests. Schedule and ScheduleNow only
 * queue; LoadNextAd moves the front request into currentRequest and creates an InFlight record for
 * it. The SDK's answer, the delayed load call and the timeout hold that record weakly and check
 * its done flag, so whichever of answer and timeout comes first ends the load. Finish delivers the
 * outcome to the request's stream and then starts the next load, which keeps the queue moving
 * after a success, a failure or an error.
 */
#include "game/services/AdLoadScheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "game/services/AdEventListener.h"
#include "sdk/ads/AdMediation.h"

#include <stdexcept>

// State of one load attempt, separate from the request so that a late callback can tell its own
// attempt is over, either because done is set or because the record no longer exists.
struct AdLoadScheduler::InFlight {
  std::shared_ptr<AdLoadRequest> request;
  std::unique_ptr<AdEventListener> listener;
  bool done = false;
};

AdLoadScheduler::AdLoadScheduler() = default;
AdLoadScheduler::~AdLoadScheduler() {
  // Setting done stops a callback that still manages to lock the record.
  if (inFlight_) {
    inFlight_->done = true;
    inFlight_->listener.reset();
  }
}

// The pointers are borrowed: each stays valid only while its request is alive, so they are for
// immediate reading and not for keeping.
std::vector<const AdLoadScheduler::AdLoadRequest*> AdLoadScheduler::QueuedRequests() const {
  std::vector<const AdLoadRequest*> out;
  for (const auto& r : scheduler) out.push_back(r.get());
  return out;
}

std::shared_ptr<AdLoadScheduler::AdLoadRequest> AdLoadScheduler::TryGetCurrentRequest(const std::string& adUnitId,
                                                                                      AdType adType) const {
  if (currentRequest && currentRequest->AdUnitId == adUnitId && currentRequest->adType == adType) return currentRequest;
  return nullptr;
}

std::deque<std::shared_ptr<AdLoadScheduler::AdLoadRequest>>::iterator AdLoadScheduler::GetExistingRequest(
    const std::string& adUnitId, AdType adType) {
  // At most one entry can match, because both scheduling methods look here before they add a
  // request.
  for (auto it = scheduler.begin(); it != scheduler.end(); ++it)
    if ((*it)->AdUnitId == adUnitId && (*it)->adType == adType) return it;
  return scheduler.end();
}

eng::Observable<AdLoadSchedulerResult> AdLoadScheduler::Schedule(const std::string& adUnitId, AdType adType) {
  if (auto current = TryGetCurrentRequest(adUnitId, adType)) return current->Subject.AsObservable();
  if (auto it = GetExistingRequest(adUnitId, adType); it != scheduler.end()) return (*it)->Subject.AsObservable();
  auto request = std::make_shared<AdLoadRequest>(AdLoadRequest{adUnitId, adType, {}});
  scheduler.push_back(request);
  auto stream = request->Subject.AsObservable();
  OnAdded();
  return stream;
}

eng::Observable<AdLoadSchedulerResult> AdLoadScheduler::ScheduleNow(const std::string& adUnitId, AdType adType) {
  if (auto current = TryGetCurrentRequest(adUnitId, adType)) return current->Subject.AsObservable();
  std::shared_ptr<AdLoadRequest> request;
  if (auto it = GetExistingRequest(adUnitId, adType); it != scheduler.end()) {
    // The shared pointer is copied before the erase, so the request and its stream survive the
    // move. With A, B, C queued, ScheduleNow for C gives C, A, B.
    request = *it;
    scheduler.erase(it);
  } else {
    request = std::make_shared<AdLoadRequest>(AdLoadRequest{adUnitId, adType, {}});
  }
  scheduler.push_front(request);
  auto stream = request->Subject.AsObservable();
  OnAdded();
  return stream;
}

void AdLoadScheduler::OnAdded() {
  // With a load in flight nothing starts here; Finish picks the new request up when that load
  // ends.
  if (!currentRequest) LoadNextAd();
}

void AdLoadScheduler::LoadNextAd() {
  if (scheduler.empty()) {
    eng::Log::Error("[AdManager] AdLoadscheduler: No ad unit id to load");
    return;
  }
  if (currentRequest) {
    eng::Log::Error("[AdManager] AdLoadscheduler: Ad unit id already loading");
    return;
  }
  // From here on a repeated request for this unit and type is found through currentRequest, no
  // longer through the queue.
  currentRequest = scheduler.front();
  scheduler.pop_front();
  auto load = std::make_shared<InFlight>();
  load->request = currentRequest;
  inFlight_ = load;

  const std::string unit = load->request->AdUnitId;
  const AdType type = load->request->adType;
  // Every type other than Rewarded maps to Interstitial here; the check below turns unsupported
  // types away before the format is used.
  const sdk::AdFormat format = type == AdType::Rewarded ? sdk::AdFormat::Rewarded : sdk::AdFormat::Interstitial;
  if (type != AdType::Rewarded && type != AdType::Interstitial) {
    Finish(load, nullptr,
           std::make_exception_ptr(
               std::invalid_argument("Unsupported ad type: " + std::to_string(static_cast<int>(type)))));
    return;
  }
  eng::Ref<AdLoadScheduler> self(this);
  // The record owns the listener, so a strong pointer inside the listener's callback would form a
  // cycle and keep both alive.
  std::weak_ptr<InFlight> weak = load;
  sdk::IAdMediation& mediation = sdk::AdMediation::Current();
  // The answer's listener first; the load call one frame later, so no answer can be missed.
  load->listener =
      std::make_unique<AdEventListener>(mediation, [self, weak, unit, type, format](const sdk::AdEvent& e) {
        auto l = weak.lock();
        AdLoadScheduler* owner = self.TryGet();
        if (!l || l->done || !owner || e.format != format || e.adUnitId != unit) return;
        if (e.kind == sdk::AdEventKind::Loaded) {
          const auto result = AdLoadSchedulerResult::Success(unit, type, e.info);
          owner->Finish(l, &result, nullptr);
        } else if (e.kind == sdk::AdEventKind::LoadFailed) {
          const auto result = AdLoadSchedulerResult::Failure(unit, type, e.error);
          owner->Finish(l, &result, nullptr);
        }
      });
  eng::Scheduler& frames = eng::Scheduler::Current();
  frames.AtNextFrame([self, weak, unit, type] {
    auto l = weak.lock();
    if (!l || l->done || !self) return;
    sdk::IAdMediation& ads = sdk::AdMediation::Current();
    if (type == AdType::Interstitial)
      ads.LoadInterstitial(unit);
    else
      ads.LoadRewardedAd(unit);
  });
  // An earlier answer does not cancel this timer; it still fires, finds the record gone or done,
  // and returns.
  frames.AddTimer(eng::TimeKind::Realtime, kLoadTimeoutSeconds, [self, weak, unit, type] {
    auto l = weak.lock();
    AdLoadScheduler* owner = self.TryGet();
    if (!l || l->done || !owner) return;
    const auto result =
        AdLoadSchedulerResult::Failure(unit, type, sdk::AdErrorInfo{kTimeoutErrorCode, "load timed out"});
    owner->Finish(l, &result, nullptr);
  });
}

void AdLoadScheduler::Finish(const std::shared_ptr<InFlight>& load, const AdLoadSchedulerResult* result,
                             std::exception_ptr error) {
  // The attempt is closed before subscribers run, so nothing that happens during their callbacks
  // can finish it a second time.
  load->done = true;
  load->listener.reset();
  const eng::Subject<AdLoadSchedulerResult> subject = load->request->Subject;
  if (result) {
    LogAdLoadResult(*result);
    subject.OnNext(*result);
    subject.OnCompleted();
  } else {
    subject.OnError(error);
  }
  if (inFlight_ == load) inFlight_.reset();
  if (currentRequest == load->request) currentRequest.reset();
  // Requests the subscribers queued while the load still counted as in flight start now.
  if (!currentRequest && !scheduler.empty()) LoadNextAd();
}

void AdLoadScheduler::LogAdLoadResult(const AdLoadSchedulerResult& result) {
  const std::string type = EnumToString(result.GetAdType());
  if (result.IsSuccess())
    eng::Log::Info("[AdManager] 광고 로드 성공: {0}, 타입: {1}, 네트워크: {2}", result.AdUnitId(), type,
                   result.AdInfo() ? result.AdInfo()->networkName : std::string());
  else
    eng::Log::Info("[AdManager] 광고 로드 실패: {0}, 타입: {1}, 에러: {2}", result.AdUnitId(), type,
                   result.ErrorInfo() ? result.ErrorInfo()->message : std::string());
}
