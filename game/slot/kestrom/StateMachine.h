#pragma once
// A small generic state machine over an owner: one current state; a change runs the old state's
// exit, then the new state's entry (also when both are the same state).
#include <string>

namespace Kestrom {

template <class T>
class State;

template <class T>
class StateMachine {
 public:
  State<T>* CurrentState() const { return currentState_; }

  void Initialize(State<T>& startingState) {
    currentState_ = &startingState;
    startingState.EnterFrom(nullptr);
  }
  void ChangeState(State<T>& newState) {
    State<T>* previous = currentState_;
    if (previous) previous->ExitTo(&newState);
    currentState_ = &newState;
    newState.EnterFrom(previous);
  }

 private:
  State<T>* currentState_ = nullptr;
};

}  // namespace Kestrom
