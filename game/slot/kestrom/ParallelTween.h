#pragma once
// Tween actions started together; the completion runs once, after the last one has finished.
// A group is started once.
#include "game/slot/kestrom/TweenSeq.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kestrom {

class ParallelTween {
 public:
  ParallelTween();
  void Add(TweenAction tA);
  void Start(std::function<void()> completeAction);
  int count() const { return state_->count; }
  int ended() const { return state_->ended; }

 private:
  struct State {
    std::vector<TweenAction> seqL;
    std::function<void()> completeAction;
    int count = 0;
    int ended = 0;
    bool started = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace Kestrom
