#pragma once
// Cancellation tokens: a source cancels, tokens observe, registrations run on cancel.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

enum class TimeKind;

namespace detail {
struct CancelState {
  bool canceled = false;
  uint64_t nextId = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
  void Cancel();
};
}  // namespace detail

// Unregisters its callback when disposed or destroyed.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancelState> s, uint64_t id) : state_(std::move(s)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& o) noexcept
      : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
  CancellationRegistration& operator=(CancellationRegistration&& o) noexcept {
    if (this != &o) {
      Dispose();
      state_ = std::move(o.state_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  ~CancellationRegistration() { Dispose(); }
  void Dispose();

 private:
  std::weak_ptr<detail::CancelState> state_;
  uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // A token that never cancels.
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
  static CancellationToken None() { return {}; }

  bool CanBeCanceled() const { return state_ != nullptr; }
  bool IsCancellationRequested() const { return state_ && state_->canceled; }
  // Throws OperationCanceled when cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // Runs `fn` on cancellation (at once if already canceled; then the registration is empty).
  [[nodiscard]] CancellationRegistration Register(std::function<void()> fn) const;

 private:
  std::shared_ptr<detail::CancelState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}
  // A source that cancels when any of the given tokens cancels.
  static CancellationTokenSource CreateLinked(const std::vector<CancellationToken>& tokens);

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->canceled; }
  // Cancels and runs every registration, in registration order. A second call does nothing.
  void Cancel() { state_->Cancel(); }
  // Cancels after the given time on one of the engine's clocks (real time by default).
  void CancelAfter(double seconds, TimeKind kind);
  void CancelAfter(double seconds);

 private:
  std::shared_ptr<detail::CancelState> state_;
  std::vector<CancellationRegistration> links_;
};

}  // namespace eng
