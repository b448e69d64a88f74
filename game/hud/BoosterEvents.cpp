/*
 * Carries booster starts and ends from BoosterHelper to their subscribers through two subjects
 * held as a service of the running engine. Subscribing demands an engine; triggering only looks up
 * the engine and the streams, and does nothing when either is absent.
 */
#include "game/hud/BoosterEvents.h"

#include "engine/core/Engine.h"
#include "engine/reactive/Subject.h"

#include <utility>

namespace {

using Activation = std::pair<E_BoostType, int>;

// The running engine's streams (one per engine, so a new engine starts without handlers).
struct BoosterEventStreams {
  explicit BoosterEventStreams(eng::Engine&) {}
  eng::Subject<Activation> activated;
  eng::Subject<E_BoostType> deactivated;
};

eng::Subject<Activation>& Activated() { return eng::Engine::Get().Service<BoosterEventStreams>().activated; }

}  // namespace

eng::Subscription BoosterEvents::SubscribeActivated(ActivatedHandler handler) {
  return Activated().Subscribe([handler = std::move(handler)](const Activation& a) { handler(a.first, a.second); });
}

void BoosterEvents::TriggerActivated(E_BoostType boostType, int durationMinutes) {
  // TryGet and TryService let a booster change go through with no engine running, where the Get
  // used for subscribing would throw.
  eng::Engine* engine = eng::Engine::TryGet();
  BoosterEventStreams* streams = engine ? engine->TryService<BoosterEventStreams>() : nullptr;
  if (streams) streams->activated.OnNext({boostType, durationMinutes});
}

eng::Subscription BoosterEvents::SubscribeDeactivated(DeactivatedHandler handler) {
  return eng::Engine::Get().Service<BoosterEventStreams>().deactivated.Subscribe(
      [handler = std::move(handler)](const E_BoostType& boostType) { handler(boostType); });
}

void BoosterEvents::TriggerDeactivated(E_BoostType boostType) {
  eng::Engine* engine = eng::Engine::TryGet();
  BoosterEventStreams* streams = engine ? engine->TryService<BoosterEventStreams>() : nullptr;
  if (streams) streams->deactivated.OnNext(boostType);
}
