#pragma once
// What a stream calls: a value, an error that ends it, or its completion.
#include <exception>
#include <functional>

namespace eng {

namespace detail {
// Logs an error that reached a subscriber without an error handler.
void LogUnhandledError(const std::exception_ptr& error);
}  // namespace detail

template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onCompleted;

  void OnNext(const T& value) const {
    if (onNext) onNext(value);
  }
  void OnError(std::exception_ptr error) const {
    if (onError)
      onError(std::move(error));
    else
      detail::LogUnhandledError(error);
  }
  void OnCompleted() const {
    if (onCompleted) onCompleted();
  }
};

}  // namespace eng
