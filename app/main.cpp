// The game executable: starts the engine, runs the frame loop until told to stop.
#include "app/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }
}  // namespace

int main(int argc, char** argv) {
  app::AppOptions options;
  try {
    options = app::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const app::OptionError& e) {
    std::fprintf(stderr, "quillfen: %s\n", e.what());
    return 2;
  }
  if (options.help) {
    std::cout << app::AppOptions::Usage();
    return 0;
  }
  if (options.verbose) eng::Log::SetEnabled(true);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  eng::Engine engine;
  engine.RegisterScene("Boot", [](eng::Scene&) { eng::GameObject::Create("Boot"); });
  engine.LoadScene("Boot");

  const double start = engine.GetClock().Now();
  engine.Run([&] {
    if (g_stop) return false;
    if (options.frames && engine.FrameCount() >= *options.frames) return false;
    if (options.seconds && engine.GetClock().Now() - start >= *options.seconds) return false;
    return true;
  });
  if (!engine.QuitRequested()) engine.Quit();
  eng::Log::Info("[Quillfen] Stopped after {} frames.", engine.FrameCount());
  return 0;
}
