/*
 * Carries a blow from attacker to target: AttackTo calls the target's Hit, which reads the
 * attacker's GetDamage and hands it to ApplyDamage, and a remainder below 1 goes on through
 * SetState to the listeners.
 */
#include "game/stage/UnitRoot.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

UnitRoot::StateCallback UnitRoot::MakeStateCallback(std::function<void(E_UnitState)> fn) {
  return std::make_shared<const std::function<void(E_UnitState)>>(std::move(fn));
}

void UnitRoot::AddOnStateChanged(const StateCallback& callback) {
  if (!callback) return;
  RemoveOnStateChanged(callback);
  onStateChanged.push_back(callback);
}

void UnitRoot::RemoveOnStateChanged(const StateCallback& callback) {
  auto it = std::find(onStateChanged.begin(), onStateChanged.end(), callback);
  if (it != onStateChanged.end()) onStateChanged.erase(it);
}

void UnitRoot::SetMaxHp(const LargeNumber& hp) {
  maxHp = hp;
  leftHp = hp;
}

void UnitRoot::SetLeftHp(const LargeNumber& hp) { leftHp = hp; }

void UnitRoot::ApplyDamage(const LargeNumber& damage) {
  leftHp = leftHp - damage;
  // With 5 left, damage 4 leaves 1 and the unit lives; damage 5 leaves 0 and it dies.
  if (leftHp.ToDouble() < 1.0) SetState(E_UnitState::Die);
}

void UnitRoot::AttackTo(UnitRoot* target) {
  if (!target) throw std::invalid_argument("UnitRoot::AttackTo: no target to attack");
  target->Hit(this);
  SetState(E_UnitState::Idle);
}

void UnitRoot::Init(const GameData::UnitData& data) { unitData = data; }

void UnitRoot::Hit(UnitRoot* from) {
  if (!from) throw std::invalid_argument("UnitRoot::Hit: no attacker");
  ApplyDamage(from->GetDamage());
}

void UnitRoot::SetState(E_UnitState state) {
  unitState = state;
  if (state == E_UnitState::Die) GetGameObject().SetActive(false);
  // A copy: a listener may add or remove listeners while it is told.
  const std::vector<StateCallback> listeners = onStateChanged;
  // A listener removed during this loop is still called this once, and one added waits for the
  // next change.
  for (const StateCallback& listener : listeners)
    if (*listener) (*listener)(state);
}

// Listeners added before this are told Idle, although the field starts with that value.
void UnitRoot::Start() { SetState(E_UnitState::Idle); }
