#pragma once
// The live player values that the balancing formulas read: the save record, the reached star
// bonuses, the running boosters and the onboarding. Implemented over the features that own
// them and connected by the composition root (Balancing::Connect); tests connect a fake.
#include "game/core/E_BoostType.h"
#include "game/data/E_AccountBonusType.h"

class UserData;

class IBalancingPlayer {
 public:
  virtual ~IBalancingPlayer() = default;
  // The loaded save record.
  virtual UserData& Record() = 0;
  // The summed value of the reached star rewards of a bonus type.
  virtual int BonusValue(E_AccountBonusType bonusType) = 0;
  virtual bool IsBoosterActive(E_BoostType boostType) = 0;
  virtual bool IsOnboardingComplete() = 0;
};
