/*
 * Turns a caught or stored exception into one log line. The LogFailure and WarnFailure entry
 * points end in Report, which lowers cancellations to Info; GuardFlow reaches it from a coroutine.
 */
#include "engine/core/LogFailure.h"

#include "engine/core/DescribeException.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

bool Report(LogLevel level, std::string_view prefix, const std::exception_ptr& error) {
  std::string line(prefix);
  line += DescribeException(error);
  const bool canceled = IsCancellation(error);
  Log::Write(canceled ? LogLevel::Info : level, line);
  return !canceled;
}

}  // namespace

bool IsCancellation(const std::exception_ptr& error) {
  // Rethrowing a null pointer is undefined, so null is answered here as no cancellation.
  if (!error) return false;
  try {
    // An exception_ptr reveals its type only by being rethrown and caught.
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

bool LogFailure(std::string_view prefix) { return Report(LogLevel::Error, prefix, std::current_exception()); }

bool LogFailure(std::string_view prefix, const std::exception_ptr& error) {
  return Report(LogLevel::Error, prefix, error);
}

bool WarnFailure(std::string_view prefix) { return Report(LogLevel::Warning, prefix, std::current_exception()); }

// Both arguments are taken by value so that the coroutine frame owns them while it is suspended.
Task<void> GuardFlow(std::string prefix, Task<void> flow) {
  try {
    co_await flow;
  } catch (...) {
    LogFailure(prefix);
  }
}

}  // namespace eng
