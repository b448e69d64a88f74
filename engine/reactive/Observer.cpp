#include "engine/reactive/Observer.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace eng::detail {

std::string DescribeError(const std::exception_ptr& error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

void LogUnhandledError(const std::exception_ptr& error) {
  Log::Error("[Observable] A stream failed and its subscriber has no error handler: {}", DescribeError(error));
}

}  // namespace eng::detail
