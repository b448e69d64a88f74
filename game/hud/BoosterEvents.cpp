#include "game/hud/BoosterEvents.h"

#include "engine/reactive/Subject.h"

#include <utility>

namespace {

using Activation = std::pair<E_BoostType, int>;

eng::Subject<Activation>& Activated() {
  static eng::Subject<Activation> subject;
  return subject;
}

}  // namespace

eng::Subscription BoosterEvents::SubscribeActivated(ActivatedHandler handler) {
  return Activated().Subscribe([handler = std::move(handler)](const Activation& a) { handler(a.first, a.second); });
}

void BoosterEvents::TriggerActivated(E_BoostType boostType, int durationMinutes) {
  Activated().OnNext({boostType, durationMinutes});
}
