#pragma once
// Opens the window of a windowed test, trying again before it gives up: on a busy machine the
// virtual display can refuse a connection for a moment (see tests/engine/render/CMakeLists.txt).
#include "engine/render/WindowHost.h"

#include <chrono>
#include <memory>
#include <thread>

namespace testing_support {

// A test's window: silent, without vsync, and not paused when it loses the focus.
inline eng::WindowOptions TestWindowOptions(int width, int height) {
  eng::WindowOptions options;
  options.width = width;
  options.height = height;
  options.sound = false;
  options.vsync = false;
  options.pauseOnFocusLoss = false;
  return options;
}

inline std::unique_ptr<eng::WindowHost> OpenTestWindow(eng::Engine& engine, const eng::WindowOptions& options,
                                                       int tries = 5) {
  for (int attempt = 1;; ++attempt) {
    if (auto host = eng::WindowHost::TryOpen(engine, options)) return host;
    if (attempt == tries) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
  }
}

}  // namespace testing_support
