/*
 * Logs stream errors that no handler took, which keeps the logging headers out of Observer.h.
 */
#include "engine/reactive/Observer.h"

#include "engine/core/DescribeException.h"
#include "engine/core/Log.h"

namespace eng::detail {

void LogUnhandledError(const std::exception_ptr& error) {
  Log::Error("[Observable] A stream failed and its subscriber has no error handler: {}", DescribeException(error));
}

}  // namespace eng::detail
