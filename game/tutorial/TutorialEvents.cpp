#include "game/tutorial/TutorialEvents.h"

#include "engine/reactive/Subject.h"

namespace {

eng::Subject<E_TutorialStep>& Completed() {
  static eng::Subject<E_TutorialStep> subject;
  return subject;
}

}  // namespace

eng::Subscription TutorialEvents::SubscribeCompleted(CompletedHandler handler) {
  return Completed().Subscribe([handler = std::move(handler)](const E_TutorialStep& step) { handler(step); });
}

void TutorialEvents::TriggerCompleted(E_TutorialStep tutorialStep) { Completed().OnNext(tutorialStep); }
