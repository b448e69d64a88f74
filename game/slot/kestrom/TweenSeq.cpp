#include "game/slot/kestrom/TweenSeq.h"

#include <utility>

namespace Kestrom {

TweenSeq::TweenSeq() : state_(std::make_shared<State>()) {}

int TweenSeq::Add(TweenAction action) {
  if (!action) return 0;
  state_->seqL.push_back({++state_->lastId, std::move(action)});
  return state_->lastId;
}

void TweenSeq::Remove(int id) {
  std::erase_if(state_->seqL, [id](const State::Entry& e) { return e.id == id; });
}

void TweenSeq::Clear() { state_->seqL.clear(); }

void TweenSeq::OnComplete(std::function<void()> action) { state_->complCallBack = std::move(action); }

void TweenSeq::Start() { Run(false); }

void TweenSeq::StartCycle() { Run(true); }

void TweenSeq::Run(bool cycle) {
  State& s = *state_;
  if (s.started) return;  // one run per sequence
  s.started = true;
  s.breakSeq = false;
  s.IsComplete = false;
  s.cycle = cycle;
  if (s.seqL.empty()) {
    s.IsComplete = true;
    if (s.complCallBack) s.complCallBack();
    return;
  }
  RunAction(state_, 0);
}

void TweenSeq::RunAction(const std::shared_ptr<State>& state, size_t index) {
  if (state->breakSeq || index >= state->seqL.size()) return;
  // The continuation holds the run's state; the state never holds a continuation.
  auto next = [state, index] {
    State& s = *state;
    if (s.breakSeq) return;
    if (index + 1 < s.seqL.size()) {
      RunAction(state, index + 1);
      return;
    }
    // The last action: the full completion, then the caller's completion.
    if (s.cycle) {
      RunAction(state, 0);
    } else {
      s.IsComplete = true;
    }
    if (!s.breakSeq && s.complCallBack) s.complCallBack();
  };
  // A copy: the action may clear or break the sequence while it runs.
  TweenAction action = state->seqL[index].action;
  action(std::move(next));
}

void TweenSeq::Break() {
  State& s = *state_;
  s.breakSeq = true;
  s.seqL.clear();
  s.complCallBack = nullptr;
  s.IsComplete = true;
}

}  // namespace Kestrom
