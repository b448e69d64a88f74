/*
 * Launches a program from a null-terminated argument array and leaves waiting for its exit to a
 * detached thread.
 */
#include "engine/core/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace eng {

bool StartDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return false;
  // posix_spawnp wants mutable char pointers; these copies own the characters that args points to
  // until the call returns.
  std::vector<std::string> copies = argv;
  std::vector<char*> args;
  args.reserve(copies.size() + 1);
  for (std::string& a : copies) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace eng
