#include "game/data/Conditions.h"

#include "game/tutorial/Tutorial.h"

bool Conditions::IsBoosterUnlock() { return Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete); }
bool Conditions::IsEventUnlocked() { return Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete); }
bool Conditions::IsRollDiceMultUnlock() { return Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete); }
