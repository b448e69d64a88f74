#include "game/tutorial/OnboardingSequence.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

OnboardingSequence::State& OnboardingSequence::GetState() { return eng::Engine::Get().Service<State>(); }

bool OnboardingSequence::IsActive() { return GetState().isActive; }

bool OnboardingSequence::IsWaitingForUserAction() { return GetState().isWaitingForUserAction; }

bool OnboardingSequence::IsDrillAttackPaused() { return GetState().isDrillAttackPaused; }

std::pair<int, int> OnboardingSequence::GetFixedDiceValues() {
  const State& s = GetState();
  return {s.fixedDice1, s.fixedDice2};
}

void OnboardingSequence::ConsumeDiceValues() {
  State& s = GetState();
  ++s.consumeDiceValuesCalls;
  s.fixedDice1 = 0;
  s.fixedDice2 = 0;
}

std::array<int, 3> OnboardingSequence::GetFixedSlotValues() { return GetState().fixedSlotValues; }

void OnboardingSequence::ConsumeSlotValues() { GetState().fixedSlotValues = {-1, -1, -1}; }

void OnboardingSequence::Next() {
  State& s = GetState();
  ++s.nextCalls;
  if (!s.isActive || !s.isWaitingForUserAction) {
    eng::Log::Warning("[OnboardingSequence] Next called while the onboarding does not wait for the player");
    return;
  }
  s.isWaitingForUserAction = false;
}

void OnboardingSequence::NotifyDrillAttackComplete() {
  State& s = GetState();
  ++s.drillAttackCompleteCalls;
  s.drillAttackCompleted = true;
}

void OnboardingSequence::Start() {
  State& s = GetState();
  ++s.startCalls;
  // Logged as a warning: until the script ships this is the normal state, not a fault.
  eng::Log::Warning("[Onboarding] No steps found! Check TutorialData.json");
  s.isActive = false;
}

void OnboardingSequence::NotifySceneReturned() { ++GetState().sceneReturnedCalls; }

void OnboardingSequence::Stop() {
  State& s = GetState();
  s.isActive = false;
  s.isWaitingForUserAction = false;
  eng::Log::Info("[Onboarding] Stopped!");
}

float OnboardingSequence::GetProgress() { return 1.f; }
