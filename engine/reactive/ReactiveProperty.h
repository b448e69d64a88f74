#pragma once
// A value that announces its changes: a new subscriber gets the current value at once, then
// every change. Setting an equal value (operator==) announces nothing, unless forced.
//
// A change made while an earlier change is still being announced reaches every subscriber;
// subscribers not yet reached by the earlier one then skip it, so nobody sees an old value after
// a newer one. Subscribers added during an announcement get the current value once, when they
// subscribe, and not the announcement in progress.
#include "engine/reactive/Observable.h"
#include "engine/reactive/ObserverList.h"

#include <cstdint>
#include <stdexcept>

namespace eng {

template <class T>
class ReadOnlyReactiveProperty;

namespace detail {
template <class T>
struct PropertyState {
  explicit PropertyState(T v) : value(std::move(v)) {}
  T value;
  ObserverList<T> observers;
  bool disposed = false;
  uint64_t version = 0;

  static Observable<T> Stream(const std::shared_ptr<PropertyState>& state) {
    return Observable<T>([state](Observer<T> o) -> Subscription {
      if (state->disposed) {
        o.OnCompleted();
        return {};
      }
      auto entry = state->observers.Add(o);
      const T current = state->value;
      o.OnNext(current);
      return Subscription([weak = std::weak_ptr<PropertyState>(state), entry] {
        if (auto s = weak.lock()) s->observers.Remove(entry);
      });
    });
  }
  static void Notify(const std::shared_ptr<PropertyState>& s) {
    if (s->disposed) return;
    const uint64_t version = ++s->version;
    const T value = s->value;
    s->observers.ForEach([&](const Observer<T>& o) {
      if (s->version != version) return false;  // a newer value has reached everyone
      o.OnNext(value);
      return true;
    });
  }
};
}  // namespace detail

template <class T>
class ReactiveProperty : public detail::ObservableOps<ReactiveProperty<T>, T> {
 public:
  ReactiveProperty() : ReactiveProperty(T{}) {}
  explicit ReactiveProperty(T initial) : state_(std::make_shared<State>(std::move(initial))) {}
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;
  ReactiveProperty(ReactiveProperty&& other) noexcept = default;
  ReactiveProperty& operator=(ReactiveProperty&& other) noexcept {
    if (this != &other) {
      Release();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  // Subscribers are let go without being told; later subscribers (through a kept stream) get
  // the completion.
  ~ReactiveProperty() { Release(); }

  const T& Value() const { return Checked().value; }
  void SetValue(T value) {
    auto s = CheckedPtr();
    if (s->value == value) return;
    s->value = std::move(value);
    State::Notify(s);
  }
  void SetValueAndForceNotify(T value) {
    auto s = CheckedPtr();
    s->value = std::move(value);
    State::Notify(s);
  }

  Observable<T> AsObservable() const { return State::Stream(CheckedPtr()); }
  ReadOnlyReactiveProperty<T> AsReadOnly() const;
  operator ReadOnlyReactiveProperty<T>() const;  // NOLINT: a property is readable

  bool HasObservers() const { return !Checked().observers.Empty(); }
  // Ends the stream: subscribers get the completion; the value stays readable and settable,
  // without announcements.
  void Dispose() {
    auto s = CheckedPtr();
    if (s->disposed) return;
    s->disposed = true;
    s->observers.ForEach([](const Observer<T>& o) {
      o.OnCompleted();
      return true;
    });
    s->observers.Clear();
  }
  bool IsDisposed() const { return Checked().disposed; }

 private:
  using State = detail::PropertyState<T>;
  const std::shared_ptr<State>& CheckedPtr() const {
    if (!state_) throw std::logic_error("[ReactiveProperty] The property was moved from.");
    return state_;
  }
  State& Checked() const { return *CheckedPtr(); }
  void Release() {
    if (!state_) return;
    state_->disposed = true;
    state_->observers.Clear();
  }
  std::shared_ptr<State> state_;
};

// A read-only view of a ReactiveProperty (it keeps the value alive after the property is gone).
template <class T>
class ReadOnlyReactiveProperty : public detail::ObservableOps<ReadOnlyReactiveProperty<T>, T> {
 public:
  ReadOnlyReactiveProperty() = default;
  explicit ReadOnlyReactiveProperty(std::shared_ptr<detail::PropertyState<T>> state) : state_(std::move(state)) {}

  bool IsValid() const { return state_ != nullptr; }
  const T& Value() const { return Checked().value; }
  bool HasObservers() const { return !Checked().observers.Empty(); }
  Observable<T> AsObservable() const {
    Checked();
    return detail::PropertyState<T>::Stream(state_);
  }

 private:
  detail::PropertyState<T>& Checked() const {
    if (!state_) throw std::logic_error("[ReactiveProperty] The read-only view is empty.");
    return *state_;
  }
  std::shared_ptr<detail::PropertyState<T>> state_;
};

template <class T>
ReadOnlyReactiveProperty<T> ReactiveProperty<T>::AsReadOnly() const {
  return ReadOnlyReactiveProperty<T>(CheckedPtr());
}
template <class T>
ReactiveProperty<T>::operator ReadOnlyReactiveProperty<T>() const {
  return AsReadOnly();
}

}  // namespace eng
