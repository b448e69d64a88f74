#pragma once
// The repair of a save from a version before the onboarding script: such a save records
// completed tutorial steps but no onboarding position, so the steps that the script would have
// marked are completed, and then the onboarding itself. Run after every load of the record
// (subscribed to UserDataSystem::RecordLoaded where the game is wired).
class LegacyOnboardingRepair {
 public:
  // Nothing when Onboarding_Complete is completed, when no step is completed, or while an
  // onboarding is in progress (OnboardingStepIndex 0 or more; logged). Otherwise every SetFlag
  // or EndTutorial step of the tutorial data's onboarding that is not None and not completed
  // yet is completed (each logged), then Onboarding_Complete. A failure is logged and ends it.
  static void CheckAndCompleteIncompleteOnboarding();
};
