#pragma once
// The base of every unit of the stage that has health and takes part in the hit exchange: the
// drill and every ground block. It holds the unit's state, its game-data row and its remaining
// and full health, tells listeners of every state change, and runs one hit of an attacker on a
// target. A unit whose remaining health falls below 1 dies: its object is hidden and then the
// listeners are told (a broken block starts its break sequence that way).
#include "engine/core/Component.h"
#include "engine/physics/ContactListener.h"
#include "game/core/LargeNumber.h"
#include "game/data/UnitData.h"
#include "game/stage/E_UnitState.h"

#include <functional>
#include <memory>
#include <vector>

class UnitRoot : public eng::Component, public eng::ContactListener {
 public:
  // A state listener; its identity is the pointer, so the same listener can be removed again.
  using StateCallback = std::shared_ptr<const std::function<void(E_UnitState)>>;
  static StateCallback MakeStateCallback(std::function<void(E_UnitState)> fn);

  // Registers a listener; one already registered is moved to the end (it is told once).
  void AddOnStateChanged(const StateCallback& callback);
  // Removes a listener; one not registered changes nothing.
  void RemoveOnStateChanged(const StateCallback& callback);
  int StateListenerCount() const { return static_cast<int>(onStateChanged.size()); }

  // Full health: both values set.
  void SetMaxHp(const LargeNumber& hp);
  // Remaining health only: no state change and no death check, whatever the value.
  void SetLeftHp(const LargeNumber& hp);
  // Subtracts (no lower bound); below 1.0 the unit dies, on every call.
  void ApplyDamage(const LargeNumber& damage);
  // target.Hit(this), then this unit back to Idle. std::invalid_argument without a target.
  void AttackTo(UnitRoot* target);

  virtual void Init(const GameData::UnitData& data);
  // Takes the attacker's damage. std::invalid_argument without an attacker.
  virtual void Hit(UnitRoot* from);
  // Stores the state; Die hides the unit's object; then every listener, in order.
  virtual void SetState(E_UnitState state);
  // The damage this unit deals when it hits another one.
  virtual LargeNumber GetDamage() const = 0;

  E_UnitState GetState() const { return unitState; }
  const GameData::UnitData& GetUnitData() const { return unitData; }
  const LargeNumber& GetLeftHp() const { return leftHp; }
  const LargeNumber& GetMaxHp() const { return maxHp; }

 protected:
  void Start() override;

  E_UnitState unitState = E_UnitState::Idle;
  GameData::UnitData unitData;
  LargeNumber leftHp;
  LargeNumber maxHp;
  std::vector<StateCallback> onStateChanged;
};
