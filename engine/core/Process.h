#pragma once
// Starting a helper program (the desktop's address opener, the notifier) without a shell: the
// arguments reach it as they are, and a reaper thread collects its exit so no zombie is left.
#include <string>
#include <vector>

namespace eng {

// Starts argv[0] (looked up in PATH unless it holds a '/') with the given arguments and returns
// at once; false when it could not be started (nothing to run, or no such program).
bool StartDetached(const std::vector<std::string>& argv);

}  // namespace eng
