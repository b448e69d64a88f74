#pragma once
// The one way the code reports a failure it has caught.
//
// - A programming error (std::logic_error: a broken precondition, a missing connection) is a bug:
//   it is logged like any failure so the run goes on, and a test that meets it fails.
// - A data or I/O error (a damaged save, a missing asset, a refused request, a bad sheet) is
//   logged with what was wrong; the caller keeps the last good state.
// - Cancellation (OperationCanceled: the task's owner was destroyed at a scene reload or quit, a
//   tween was killed) is the end of a flow, not a failure: it is written as an info line only.
// A failure is caught once, at the top of the flow a tap, a frame or the start-up began, and
// logged there with the class in brackets ("[GroundBlock] CheckDiceBlockDrop Error: <what>");
// the code below lets it pass. A loop that must go on after one failing step catches it there.
#include "engine/core/Task.h"

#include <exception>
#include <string>
#include <string_view>

namespace eng {

// Whether `error` holds an OperationCanceled.
bool IsCancellation(const std::exception_ptr& error);

// Logs the exception being handled (call it inside a catch block) as one error line: `prefix`
// followed by its message; a cancellation as an info line. Returns false for a cancellation.
bool LogFailure(std::string_view prefix = {});
// The same for a stored exception.
bool LogFailure(std::string_view prefix, const std::exception_ptr& error);
// As LogFailure, as a warning: a step that failed while its flow goes on (an animation's set-up).
bool WarnFailure(std::string_view prefix = {});

// Awaits `flow` and logs its failure once with LogFailure(prefix); completes normally either way.
Task<void> GuardFlow(std::string prefix, Task<void> flow);

}  // namespace eng
