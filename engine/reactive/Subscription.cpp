/*
 * Ends a subscription exactly once, whether through its handle, a component or a group. The handle
 * and whoever it is handed to work on one shared DisposeState, whose flag makes later calls do
 * nothing.
 */
#include "engine/reactive/Subscription.h"

#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/reactive/CompositeDisposable.h"

namespace eng {

void detail::DisposeState::Dispose() {
  if (disposed) return;
  disposed = true;
  // The flag is set and the callbacks are moved out before they run, so a callback that disposes
  // again returns at once, and what the action captured is released when this call ends.
  auto a = std::move(action);
  action = nullptr;
  if (a) a();
  auto w = std::move(whenDisposed);
  whenDisposed.clear();
  for (auto& f : w) f();
}

Subscription::Subscription(std::function<void()> onDispose) : state_(std::make_shared<detail::DisposeState>()) {
  state_->action = std::move(onDispose);
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Dispose();
    state_ = std::move(other.state_);
  }
  return *this;
}

void Subscription::Dispose() {
  if (auto s = std::move(state_)) s->Dispose();
}

void Subscription::AddTo(Component& component) {
  auto state = std::move(state_);
  if (!state || state->disposed) return;
  // The component's cancellation list owns the subscription until the component is destroyed;
  // a subscription that ends first takes its entry off that list.
  auto registration = std::make_shared<CancellationRegistration>();
  state->whenDisposed.push_back([registration] { registration->Dispose(); });
  *registration = component.DestroyToken().Register([state] { state->Dispose(); });
}

void Subscription::AddTo(CompositeDisposable& group) { group.Add(std::move(*this)); }

}  // namespace eng
