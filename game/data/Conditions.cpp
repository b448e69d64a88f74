/*
 * Forwards three unlock questions to Balancing::IsBoosterUnlock, so a change there moves all of
 * them together.
 */
#include "game/data/Conditions.h"

#include "game/data/Balancing.h"

bool Conditions::IsBoosterUnlock() { return Balancing::IsBoosterUnlock(); }
bool Conditions::IsEventUnlocked() { return Balancing::IsBoosterUnlock(); }
bool Conditions::IsRollDiceMultUnlock() { return Balancing::IsBoosterUnlock(); }
