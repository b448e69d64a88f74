/*
 * The SDK callback captures the constructing thread's scheduler and a weak pointer to the handler.
 * The pointer is checked when the event is raised and locked again when the posted task runs,
 * since the listener may die in between.
 */
#include "game/services/AdEventListener.h"

#include "engine/core/Scheduler.h"

AdEventListener::AdEventListener(sdk::IAdMediation& mediation, Handler onMainThread)
    : mediation_(mediation), handler_(std::make_shared<Handler>(std::move(onMainThread))) {
  eng::Scheduler* scheduler = &eng::Scheduler::Current();
  std::weak_ptr<Handler> weak = handler_;
  id_ = mediation_.AddListener([scheduler, weak](const sdk::AdEvent& event) {
    if (weak.expired()) return;
    scheduler->PostFromAnyThread([weak, event] {
      if (auto handler = weak.lock())
        if (*handler) (*handler)(event);
    });
  });
}

AdEventListener::~AdEventListener() { mediation_.RemoveListener(id_); }
