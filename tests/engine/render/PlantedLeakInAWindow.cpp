// A windowed run with a leak of the project's own code, for the sanitizer build's leak check
// (CheckPlantedLeak.cmake): the run must end with a report of that one allocation and nothing else.
// The window's system libraries (the GL driver, SDL, D-Bus, fontconfig) are suppressed or kept
// loaded (cmake/lsan.supp, engine/render/KeepGlDriverLoaded.h); a leak of our own is not.
#include "tests/support/EngineHarness.h"
#include "tests/support/TestWindow.h"

#include <cstdio>
#include <thread>

namespace {

// Run on a thread of its own, so that no register or stack slot of the main thread can still
// point at the block when the leak check runs.
[[gnu::noinline]] void PlantTheProjectsOwnLeak() {
  char* lost = new char[48];
  lost[0] = 1;
}

}  // namespace

int main() {
  testing_support::EngineHarness harness;
  std::unique_ptr<eng::WindowHost> host =
      testing_support::OpenTestWindow(harness.Engine(), testing_support::TestWindowOptions(64, 64));
  if (!host) {
    std::fprintf(stderr, "planted leak: no window could be opened\n");
    return 2;
  }
  harness.Frames(3);
  host.reset();
  std::thread(PlantTheProjectsOwnLeak).join();
  // (On standard error: the leak check ends the process without flushing standard output.)
  std::fprintf(stderr, "planted leak: window opened, drawn and closed; one block of 48 bytes lost\n");
  return 0;
}
