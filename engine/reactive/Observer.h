#pragma once
// What a stream calls: a value, an error that ends it, or its completion.
#include <exception>
#include <functional>
#include <string>

namespace eng {

namespace detail {
// The message of an exception held by `error` ("unknown error" when it is not a std::exception).
std::string DescribeError(const std::exception_ptr& error);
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
