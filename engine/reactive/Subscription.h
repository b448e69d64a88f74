#pragma once
// The handle of one subscription to a stream: disposing it ends the subscription. Move-only;
// destroying a live handle disposes it, so keep it (or bind it with AddTo) for as long as the
// subscription should last.
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Component;
class CompositeDisposable;

namespace detail {
// Shared between a subscription handle and the stream machinery that ends it.
struct DisposeState {
  bool disposed = false;
  std::function<void()> action;                     // releases the subscription
  std::vector<std::function<void()>> whenDisposed;  // e.g. a component binding to drop
  void Dispose();
};
}  // namespace detail

class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  // Runs `onDispose` once, on the first Dispose().
  explicit Subscription(std::function<void()> onDispose);
  explicit Subscription(std::shared_ptr<detail::DisposeState> state) : state_(std::move(state)) {}
  Subscription(Subscription&& other) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose();
  // True once disposed, also when the stream ended by itself; true for an empty handle.
  bool IsDisposed() const { return !state_ || state_->disposed; }

  // Hands the subscription to the component: it is disposed when the component is destroyed
  // (at once if it already is). This handle becomes empty.
  void AddTo(Component& component);
  // Hands the subscription to the group. This handle becomes empty.
  void AddTo(CompositeDisposable& group);

 private:
  std::shared_ptr<detail::DisposeState> state_;
};

}  // namespace eng
