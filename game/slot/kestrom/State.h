#pragma once
// Base of a state of StateMachine<T>: its owner and machine, the entry and exit notifications and
// the per-frame hooks (which do nothing here).
#include "engine/core/Object.h"
#include "game/slot/kestrom/StateMachine.h"

#include <functional>
#include <string>

namespace Kestrom {

template <class T>
class State {
 public:
  State(T& owner, StateMachine<T>& machine) : stateObject(&owner), stateMachine(&machine) {}
  virtual ~State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  eng::Ref<T> stateObject;
  StateMachine<T>* stateMachine;
  bool dLog = true;
  State<T>* subState = nullptr;
  std::function<void(State<T>*)> EnterFromEvent;
  std::function<void(State<T>*)> ExitToEvent;

  virtual void EnterFrom(State<T>* oldState) {
    if (EnterFromEvent) EnterFromEvent(oldState);
  }
  virtual void HandleInput() {}
  virtual void LogicUpdate() {}
  virtual void PhysicsUpdate() {}
  virtual void ExitTo(State<T>* newState) {
    if (ExitToEvent) ExitToEvent(newState);
  }
  virtual std::string ToString() const = 0;
  void DisplayOnUI() {}

  // A state's text form, empty for none.
  static std::string Name(const State<T>* state) { return state ? state->ToString() : std::string(); }
};

}  // namespace Kestrom
