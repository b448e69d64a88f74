/*
 * Passes completed steps to the subscribed handlers through a subject that the running engine
 * keeps as a service. Subscribing requires the engine, while raising merely looks for it.
 */
#include "game/tutorial/TutorialEvents.h"

#include "engine/core/Engine.h"
#include "engine/reactive/Subject.h"

namespace {

// The running engine's completion stream (one per engine, so a new engine starts without handlers).
struct TutorialEventStreams {
  explicit TutorialEventStreams(eng::Engine&) {}
  eng::Subject<E_TutorialStep> completed;
};

eng::Subject<E_TutorialStep>& Completed() { return eng::Engine::Get().Service<TutorialEventStreams>().completed; }

}  // namespace

eng::Subscription TutorialEvents::SubscribeCompleted(CompletedHandler handler) {
  return Completed().Subscribe([handler = std::move(handler)](const E_TutorialStep& step) { handler(step); });
}

// Both lookups are the Try forms, so a completion raised without an engine or without a stream is
// dropped quietly instead of throwing.
void TutorialEvents::TriggerCompleted(E_TutorialStep tutorialStep) {
  eng::Engine* engine = eng::Engine::TryGet();
  TutorialEventStreams* streams = engine ? engine->TryService<TutorialEventStreams>() : nullptr;
  if (streams) streams->completed.OnNext(tutorialStep);
}
