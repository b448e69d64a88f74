/*
 * Wraps a subscribe function in a copyable stream handle and builds each operator as a new stream
 * around its source, attaching nothing until someone subscribes. Attaching runs from the last
 * operator back to the source; values, errors and completion then travel down through the
 * observers that the operators created on the way. Operators link to each other with the bare
 * Attach, while Subscribe adds the guard at the end of the chain. State such as Take's count or
 * Throttle's waiting value is created per attachment, so two subscribers to one chain do not share
 * it.
 */
#pragma once
// Streams of values: subscribe to get each value, an error or the completion, and the
// operators the game composes them with.
//
// Streams are synchronous and run on the main thread: a value reaches every subscriber inside
// the call that produced it. A subscriber's handle (Subscription) ends the subscription when
// disposed; a stream that errors or completes disposes its subscriptions by itself. An exception
// thrown by a subscriber's own handler is logged and the subscription stays.
#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/reactive/Observer.h"
#include "engine/reactive/ReactiveTimers.h"
#include "engine/reactive/Subscription.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

// Declared ahead because ObservableOps names it in its return types, while Observable itself
// derives from ObservableOps.
template <class T>
class Observable;

namespace detail {

// Subscribe overloads and operators shared by every stream-like type (Derived::AsObservable()).
template <class Derived, class T>
class ObservableOps {
 public:
  Subscription Subscribe(Observer<T> observer) const;
  // The shorter overloads leave the other handlers empty: a missing value or completion handler is
  // skipped, and without an error handler the error is logged.
  Subscription Subscribe(std::function<void(const T&)> onNext) const {
    return Subscribe(Observer<T>{std::move(onNext), {}, {}});
  }
  Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
    return Subscribe(Observer<T>{std::move(onNext), {}, std::move(onCompleted)});
  }
  Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onError), {}});
  }
  Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                         std::function<void()> onCompleted) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
  }

  // Values for which `predicate` holds.
  Observable<T> Where(std::function<bool(const T&)> predicate) const;
  // Each value mapped by `selector`.
  template <class F>
  Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> Select(F selector) const;
  // The first `count` values, then completion (Take(0) completes at once).
  Observable<T> Take(int count) const;
  // Values while `predicate` holds; completes instead of passing the first value that fails it.
  Observable<T> TakeWhile(std::function<bool(const T&)> predicate) const;
  // A quiet-period filter: a value passes once `seconds` have passed without a newer one (only
  // the last value of a burst passes). On completion a pending value passes at once.
  Observable<T> Throttle(double seconds, TimeKind kind = TimeKind::Scaled) const;
  // The first value passes at once; values in the next `seconds` are dropped.
  Observable<T> ThrottleFirst(double seconds, TimeKind kind = TimeKind::Scaled) const;
  // Values of both streams; completes when both have completed, fails on the first error.
  Observable<T> Merge(const Observable<T>& other) const;
  // The first value. Fails with the stream's error; OperationCanceled when the stream completes
  // without a value or `token` is canceled.
  Task<T> ToTask(CancellationToken token = {}) const;

 private:
  // Returns by value, so the operators' closures own a stream handle instead of pointing back at
  // the object they were called on.
  Observable<T> Self() const { return static_cast<const Derived&>(*this).AsObservable(); }
};

}  // namespace detail

// A cheap handle: copies share one subscribe function, and a default-constructed stream has none.
template <class T>
class Observable : public detail::ObservableOps<Observable<T>, T> {
 public:
  using value_type = T;
  // Called for each subscriber; returns what ends that subscription.
  using SubscribeFn = std::function<Subscription(Observer<T>)>;

  Observable() = default;
  explicit Observable(SubscribeFn fn) : fn_(std::make_shared<SubscribeFn>(std::move(fn))) {}

  bool IsValid() const { return fn_ != nullptr; }
  const Observable& AsObservable() const { return *this; }

  // Subscribes without the subscriber guard (used by operators). Throws on an empty stream.
  Subscription Attach(Observer<T> observer) const {
    // Operators can be built on an empty stream without complaint; the throw comes when the
    // finished chain is attached.
    if (!fn_) throw std::logic_error("[Observable] Subscribing to an empty stream.");
    return (*fn_)(std::move(observer));
  }

 private:
  std::shared_ptr<SubscribeFn> fn_;
};

namespace detail {

// An observer that forwards errors and completion to `down` and hands values to `onNext`.
template <class T, class U, class F>
Observer<T> Forward(const Observer<U>& down, F onNext) {
  // Both lambdas copy `down`, so the returned observer owns what it needs. This suits operators
  // that neither end the source early nor hold a value back.
  return Observer<T>{std::move(onNext), [down](std::exception_ptr e) { down.OnError(std::move(e)); },
                     [down] { down.OnCompleted(); }};
}

// Delivers to the observer only while the handle's state exists and is not disposed. The lambdas
// hold that state weakly: the source keeps the lambdas, and the state's action keeps the source's
// subscription, so a strong capture could tie them into a cycle that nothing frees.
template <class Derived, class T>
Subscription ObservableOps<Derived, T>::Subscribe(Observer<T> observer) const {
  Observable<T> source = Self();
  auto state = std::make_shared<DisposeState>();
  std::weak_ptr<DisposeState> weak = state;
  // A std::exception stops here, so a failing value handler neither unwinds through the operators
  // nor ends its subscription.
  auto guard = [](const char* what, const auto& call) {
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error("[Observable] A subscriber's {} handler failed: {}", what, e.what());
    }
  };
  Observer<T> safe{[observer, weak, guard](const T& v) {
                     auto s = weak.lock();
                     if (!s || s->disposed) return;
                     guard("value", [&] { observer.OnNext(v); });
                   },
                   [observer, weak, guard](std::exception_ptr e) {
                     // The locked pointer keeps the state alive until the Dispose() below, even if
                     // the handler drops its own handle.
                     auto s = weak.lock();
                     if (!s || s->disposed) return;
                     guard("error", [&] { observer.OnError(e); });
                     s->Dispose();
                   },
                   [observer, weak, guard] {
                     auto s = weak.lock();
                     if (!s || s->disposed) return;
                     guard("completion", [&] { observer.OnCompleted(); });
                     s->Dispose();
                   }};
  // A source may emit, and even finish, inside Attach. The state has no action yet at that point,
  // so its Dispose() cannot reach the new subscription, and the check below has to end it.
  auto inner = std::make_shared<Subscription>(source.Attach(std::move(safe)));
  if (state->disposed)
    inner->Dispose();  // the stream ended while subscribing
  else
    state->action = [inner] { inner->Dispose(); };
  return Subscription(state);
}

// A predicate that throws turns into an error for the subscriber. Nothing is ended here: once the
// error reaches the guard in Subscribe, disposing its state releases the whole chain.
template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::Where(std::function<bool(const T&)> predicate) const {
  if (!predicate) throw std::invalid_argument("[Observable] Where needs a predicate.");
  Observable<T> src = Self();
  return Observable<T>([src, predicate](Observer<T> down) {
    return src.Attach(Forward<T>(down, [down, predicate](const T& v) {
      bool pass = false;
      try {
        pass = predicate(v);
      } catch (...) {
        down.OnError(std::current_exception());
        return;
      }
      // Called outside the try block, so an exception from further down is not mistaken for a
      // failing predicate.
      if (pass) down.OnNext(v);
    }));
  });
}

template <class Derived, class T>
template <class F>
Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> ObservableOps<Derived, T>::Select(F selector) const {
  using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
  Observable<T> src = Self();
  // Shared because std::function needs a copyable closure and F may be move-only. Every subscriber
  // therefore calls the same selector object, including any state it carries.
  auto fn = std::make_shared<F>(std::move(selector));
  return Observable<U>([src, fn](Observer<U> down) {
    return src.Attach(Forward<T>(down, [down, fn](const T& v) {
      // The optional lets the mapping run inside the try block and the delivery outside it,
      // without requiring U to be default-constructible.
      std::optional<U> mapped;
      try {
        mapped.emplace((*fn)(v));
      } catch (...) {
        down.OnError(std::current_exception());
        return;
      }
      down.OnNext(*mapped);
    }));
  });
}

// Upstream subscription of an operator that may end it early.
struct Upstream {
  // Filled only after Attach has returned. If End() runs before that, it can only leave `done`
  // set, which the operator checks once Attach is back.
  Subscription subscription;
  bool done = false;
  void End() {
    // Set before disposing, so anything the source still sends during Dispose() is ignored by
    // observers that test it.
    done = true;
    subscription.Dispose();
  }
};

// With a count of 2, the first value lowers `left` to 1 and passes; the second lowers it to 0,
// passes, ends the source and then completes. A source that finishes sooner just has its error or
// completion forwarded.
template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::Take(int count) const {
  if (count < 0)
    throw std::invalid_argument("[Observable] Take needs a count of zero or more, not " + std::to_string(count) + ".");
  Observable<T> src = Self();
  return Observable<T>([src, count](Observer<T> down) -> Subscription {
    // The source is not attached at all here, so subscribing causes none of its side effects.
    if (count == 0) {
      down.OnCompleted();
      return {};
    }
    auto up = std::make_shared<Upstream>();
    auto left = std::make_shared<int>(count);
    Subscription s = src.Attach(Observer<T>{[up, left, down](const T& v) {
                                              if (up->done) return;
                                              --*left;
                                              down.OnNext(v);
                                              // `done` is tested again because the subscriber may
                                              // have disposed the subscription while handling the
                                              // value; completion must not follow then.
                                              if (*left == 0 && !up->done) {
                                                up->End();
                                                down.OnCompleted();
                                              }
                                            },
                                            [up, down](std::exception_ptr e) {
                                              if (up->done) return;
                                              up->done = true;
                                              down.OnError(std::move(e));
                                            },
                                            [up, down] {
                                              if (up->done) return;
                                              up->done = true;
                                              down.OnCompleted();
                                            }});
    if (up->done) return {};  // ended while subscribing; `s` is disposed here
    up->subscription = std::move(s);
    return Subscription([up] { up->End(); });
  });
}

// With the predicate v < 3 and the values 1, 2, 3, 1, the subscriber gets 1 and 2, then
// completion. The 3 ends the source, so the last 1 is never tested.
template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::TakeWhile(std::function<bool(const T&)> predicate) const {
  if (!predicate) throw std::invalid_argument("[Observable] TakeWhile needs a predicate.");
  Observable<T> src = Self();
  return Observable<T>([src, predicate](Observer<T> down) -> Subscription {
    auto up = std::make_shared<Upstream>();
    Subscription s = src.Attach(Observer<T>{[up, down, predicate](const T& v) {
                                              if (up->done) return;
                                              bool pass = false;
                                              try {
                                                pass = predicate(v);
                                              } catch (...) {
                                                // Unlike in Where, the source is ended before the
                                                // error is sent, so no later value reaches the
                                                // predicate.
                                                up->End();
                                                down.OnError(std::current_exception());
                                                return;
                                              }
                                              if (pass) {
                                                down.OnNext(v);
                                              } else {
                                                up->End();
                                                down.OnCompleted();
                                              }
                                            },
                                            [up, down](std::exception_ptr e) {
                                              if (up->done) return;
                                              up->done = true;
                                              down.OnError(std::move(e));
                                            },
                                            [up, down] {
                                              if (up->done) return;
                                              up->done = true;
                                              down.OnCompleted();
                                            }});
    if (up->done) return {};
    up->subscription = std::move(s);
    return Subscription([up] { up->End(); });
  });
}

// Every value replaces the waiting one and restarts the timer. With 0.5 seconds and values at 0.0,
// 0.3 and 0.4, the first two timers are canceled and only the third value passes, once the clock
// is about 0.9.
template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::Throttle(double seconds, TimeKind kind) const {
  // Written as a negation so that NaN, which fails every comparison, is rejected too.
  if (!(seconds >= 0))
    throw std::invalid_argument("[Observable] Throttle needs a quiet period of zero or more seconds.");
  Observable<T> src = Self();
  return Observable<T>([src, seconds, kind](Observer<T> down) -> Subscription {
    struct State {
      std::optional<T> latest;
      std::shared_ptr<TimerEntry> pending;
      bool stopped = false;
      Subscription up;
      void Cancel() {
        if (pending) pending->Cancel();
        pending.reset();
      }
    };
    auto st = std::make_shared<State>();
    // The returned Subscription is the lasting owner of the state. The observers and the timer
    // callback hold it weakly, because the state owns the source's subscription and strong
    // captures could close a cycle.
    std::weak_ptr<State> weak = st;
    Subscription up = src.Attach(Observer<T>{[weak, down, seconds, kind](const T& v) {
                                               auto s = weak.lock();
                                               if (!s || s->stopped) return;
                                               s->latest = v;
                                               // Without this the older timer would still fire and
                                               // release the new value before its own quiet period
                                               // was over.
                                               s->Cancel();
                                               s->pending =
                                                   ReactiveTimers::Get().After(kind, seconds, [weak, down](long) {
                                                     auto s2 = weak.lock();
                                                     if (!s2 || s2->stopped || !s2->latest) return;
                                                     // The value is moved out and both fields are cleared
                                                     // before delivery. A value that the subscriber
                                                     // produces inside OnNext then starts a fresh period,
                                                     // and its entries are not wiped afterwards.
                                                     T value = std::move(*s2->latest);
                                                     s2->latest.reset();
                                                     s2->pending.reset();
                                                     down.OnNext(value);
                                                   });
                                             },
                                             [weak, down](std::exception_ptr e) {
                                               auto s = weak.lock();
                                               if (!s || s->stopped) return;
                                               s->stopped = true;
                                               // An error discards the value still waiting, whereas
                                               // completion delivers it first.
                                               s->Cancel();
                                               down.OnError(std::move(e));
                                             },
                                             [weak, down] {
                                               auto s = weak.lock();
                                               if (!s || s->stopped) return;
                                               // Set ahead of the final delivery, so values the
                                               // subscriber triggers from it are ignored and no new
                                               // timer starts.
                                               s->stopped = true;
                                               s->Cancel();
                                               if (s->latest) {
                                                 T value = std::move(*s->latest);
                                                 s->latest.reset();
                                                 down.OnNext(value);
                                               }
                                               down.OnCompleted();
                                             }});
    st->up = std::move(up);
    return Subscription([st] {
      // Stops delivery first, then the timer, then the source, so nothing that happens during the
      // later steps can get through.
      st->stopped = true;
      st->Cancel();
      st->up.Dispose();
    });
  });
}

// Needs no timer, as it compares clock readings when a value arrives. With a window of 2 seconds,
// a value at 10 passes and sets `until` to 12; one at 11.9 is dropped, and one at 12 passes and
// moves it to 14. Dropped values do not extend the window.
template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::ThrottleFirst(double seconds, TimeKind kind) const {
  if (!(seconds >= 0))
    throw std::invalid_argument("[Observable] ThrottleFirst needs a window of zero or more seconds.");
  Observable<T> src = Self();
  return Observable<T>([src, seconds, kind](Observer<T> down) {
    // Empty until the first value, which therefore passes whatever the clock reads.
    auto until = std::make_shared<std::optional<double>>();
    return src.Attach(Forward<T>(down, [until, down, seconds, kind](const T& v) {
      const double now = Scheduler::Current().Now(kind);
      if (*until && now < **until) return;
      *until = now + seconds;
      // `until` is already updated, so with a window above zero a value that the subscriber causes
      // within this call is dropped.
      down.OnNext(v);
    }));
  });
}

// Attaches the sources in order and shares one state between them. The observers own that state
// and it owns their subscriptions; Stop() breaks this ring by emptying the list.
template <class T>
Observable<T> MergeAll(std::vector<Observable<T>> sources) {
  return Observable<T>([sources = std::move(sources)](Observer<T> down) -> Subscription {
    if (sources.empty()) {
      down.OnCompleted();
      return {};
    }
    struct State {
      size_t remaining = 0;
      bool stopped = false;
      std::vector<Subscription> subscriptions;
      void Stop() {
        stopped = true;
        // Moved out before disposing, so a nested Stop() finds an empty list and cannot disturb
        // the loop.
        auto subs = std::move(subscriptions);
        subscriptions.clear();
        for (auto& s : subs) s.Dispose();
      }
    };
    auto st = std::make_shared<State>();
    // Set to the full number before the first Attach. If the first of two sources completes while
    // being attached, the count drops to 1, not 0, and the merge goes on to the second.
    st->remaining = sources.size();
    for (const auto& source : sources) {
      // A source that failed while being attached has already ended the merge, so the rest are
      // left alone.
      if (st->stopped) break;
      Subscription s = source.Attach(Observer<T>{[st, down](const T& v) {
                                                   if (!st->stopped) down.OnNext(v);
                                                 },
                                                 [st, down](std::exception_ptr e) {
                                                   if (st->stopped) return;
                                                   // The other sources are ended before the error is
                                                   // passed on, so none of their values can follow it.
                                                   st->Stop();
                                                   down.OnError(std::move(e));
                                                 },
                                                 [st, down] {
                                                   if (st->stopped) return;
                                                   if (--st->remaining == 0) {
                                                     st->stopped = true;
                                                     down.OnCompleted();
                                                   }
                                                 }});
      // The merge ended inside this Attach, before `s` was in the list that Stop() empties, so it
      // has to be disposed here.
      if (st->stopped)
        s.Dispose();
      else
        st->subscriptions.push_back(std::move(s));
    }
    return Subscription([st] { st->Stop(); });
  });
}

// This stream is attached first, so values it emits on subscription come before those of `other`.
template <class Derived, class T>
Observable<T> ObservableOps<Derived, T>::Merge(const Observable<T>& other) const {
  return MergeAll<T>({Self(), other});
}

// Whichever comes first of a value, an error, completion or cancellation settles the task; `done`
// makes the rest return early. A token canceled beforehand settles it without subscribing.
template <class Derived, class T>
Task<T> ObservableOps<Derived, T>::ToTask(CancellationToken token) const {
  struct State {
    CompletionSource<T> source;
    Subscription subscription;
    CancellationRegistration registration;
    bool done = false;
    void Finish() {
      // Comes first, so callbacks set off by the two disposals below do nothing.
      done = true;
      registration.Dispose();
      subscription.Dispose();
    }
  };
  auto st = std::make_shared<State>();
  Task<T> task = st->source.GetTask();
  if (token.IsCancellationRequested()) {
    st->source.TrySetCanceled();
    return task;
  }
  Subscription s = Subscribe(Observer<T>{
      [st](const T& v) {
        if (st->done) return;
        // Finish() disposes the subscription, which may destroy this lambda along with its
        // captured `st`. The local copy keeps the state alive until the result is set.
        auto keep = st;
        // Everything is released before the task is settled, so whatever the result resumes finds
        // no subscription left over.
        keep->Finish();
        keep->source.TrySetResult(v);
      },
      [st](std::exception_ptr e) {
        if (st->done) return;
        auto keep = st;
        keep->Finish();
        keep->source.TrySetException(std::move(e));
      },
      [st] {
        if (st->done) return;
        auto keep = st;
        keep->Finish();
        // Set as an exception rather than through TrySetCanceled(), so the awaiting code gets a
        // message that tells an empty stream from a canceled token.
        keep->source.TrySetException(std::make_exception_ptr(OperationCanceled("The stream ended without a value.")));
      }});
  if (st->done) return task;  // `s` is disposed on return
  // The stream's observers own the state and the state owns this handle, so the wait goes on
  // without the caller holding anything, until Finish() runs or the stream lets its observers go.
  st->subscription = std::move(s);
  if (token.CanBeCanceled()) {
    // Held weakly, so a long-lived token does not keep a wait alive after the stream has dropped
    // it.
    st->registration = token.Register([weak = std::weak_ptr<State>(st)] {
      auto s2 = weak.lock();
      if (!s2 || s2->done) return;
      s2->Finish();
      s2->source.TrySetCanceled();
    });
  }
  return task;
}

}  // namespace detail
}  // namespace eng
