#pragma once
// Tween actions run one after another. An action receives a continuation and calls it when its
// work is done. A sequence is started once; a new run takes a new sequence. The run keeps its
// own state alive while an action still holds its continuation, so the owner may replace the
// sequence object without cutting a run short (Break stops it).
#include <functional>
#include <memory>
#include <vector>

namespace Kestrom {

using TweenAction = std::function<void(std::function<void()> callBack)>;

class TweenSeq {
 public:
  TweenSeq();

  // Adds an action; the id removes it again.
  int Add(TweenAction action);
  void Remove(int id);
  void Clear();
  // Runs after the last action (after every lap of a cycled run).
  void OnComplete(std::function<void()> action);
  void Start();
  // Runs the actions in a loop until the sequence is broken.
  void StartCycle();
  // Stops the run: a running action finishes, but its continuation does nothing.
  void Break();
  bool IsComplete() const { return state_->IsComplete; }
  bool IsBroken() const { return state_->breakSeq; }
  int Count() const { return static_cast<int>(state_->seqL.size()); }

 private:
  struct State {
    struct Entry {
      int id;
      TweenAction action;
    };
    std::vector<Entry> seqL;
    std::function<void()> complCallBack;
    bool breakSeq = false;
    bool IsComplete = false;
    bool cycle = false;
    bool started = false;
    int lastId = 0;
  };
  static void RunAction(const std::shared_ptr<State>& state, size_t index);
  void Run(bool cycle);

  std::shared_ptr<State> state_;
};

}  // namespace Kestrom
