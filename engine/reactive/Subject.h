#pragma once
// A stream that code pushes values into. Copies of a Subject are the same subject. Once it has
// completed or failed it ignores further values, and a later subscriber gets the completion (or
// the error) at once.
#include "engine/reactive/Observable.h"
#include "engine/reactive/ObserverList.h"

namespace eng {

template <class T>
class Subject : public detail::ObservableOps<Subject<T>, T> {
 public:
  Subject() : state_(std::make_shared<State>()) {}

  void OnNext(const T& value) const {
    auto s = state_;
    if (s->stopped) return;
    s->observers.ForEach([&](const Observer<T>& o) {
      o.OnNext(value);
      return true;
    });
  }
  void OnError(std::exception_ptr error) const {
    auto s = state_;
    if (s->stopped) return;
    s->stopped = true;
    s->error = error;
    s->observers.ForEach([&](const Observer<T>& o) {
      o.OnError(error);
      return true;
    });
    s->observers.Clear();
  }
  void OnCompleted() const {
    auto s = state_;
    if (s->stopped) return;
    s->stopped = true;
    s->observers.ForEach([&](const Observer<T>& o) {
      o.OnCompleted();
      return true;
    });
    s->observers.Clear();
  }

  bool HasObservers() const { return !state_->observers.Empty(); }
  bool IsStopped() const { return state_->stopped; }

  Observable<T> AsObservable() const {
    return Observable<T>([s = state_](Observer<T> o) -> Subscription {
      if (s->stopped) {
        if (s->error)
          o.OnError(s->error);
        else
          o.OnCompleted();
        return {};
      }
      auto entry = s->observers.Add(std::move(o));
      return Subscription([weak = std::weak_ptr<State>(s), entry] {
        if (auto st = weak.lock()) st->observers.Remove(entry);
      });
    });
  }

 private:
  struct State {
    detail::ObserverList<T> observers;
    bool stopped = false;
    std::exception_ptr error;
  };
  std::shared_ptr<State> state_;
};

}  // namespace eng
