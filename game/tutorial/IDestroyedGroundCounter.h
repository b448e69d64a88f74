#pragma once
// What the onboarding reads of the stage's ground: the blocks of the current stage destroyed so
// far. The stage's ground manager implements it and registers itself with the onboarding
// (OnboardingSequence::SetGroundCounter); outside the stage scene there is none.
class IDestroyedGroundCounter {
 public:
  virtual ~IDestroyedGroundCounter() = default;
  virtual int GetDestroyedGroundCount() const = 0;
};
