// The stage frame as a player past the onboarding sees it, in a 540x960 window on the software
// renderer (run under `xvfb-run -a`, Mesa's llvmpipe): the real start-up into "1_MainScene" on
// the manual clock, then steady frames of the idle stage (the drill floating, the HUD's timers
// ticking). Counters: heap allocations per frame (operator new), the number of image files the
// window's texture cache has loaded during the measured frames (0: every picture was decoded
// once, before), and the draw calls and triangles of the last frame.
#include "bench/support/AllocationCounter.h"
#include "bench/support/GameFolder.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/WindowHost.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/stage/StageManager.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kEggDropClose =
    "PopupManager/BasePoupCanvas(Clone)/Popup_Event_EggDrop_Open(Clone)/Panel/CloseButton";

struct WindowedStage {
  testing_support::EngineHarness harness;
  std::filesystem::path folder = harness.DataFolder();
  std::unique_ptr<eng::WindowHost> host;

  WindowedStage() {
    bench_support::PrepareGameFolder(folder, "tests/app/onboarded-save.json");

    eng::WindowOptions window;
    window.width = 540;
    window.height = 960;
    window.vsync = false;
    window.sound = false;
    window.pauseOnFocusLoss = false;
    host = eng::WindowHost::TryOpen(harness.Engine(), window);
    if (!host) return;

    GameStartup::Start(harness.Engine());
    for (int i = 0; i < 60 * 60 && !Ready(); ++i) {
      harness.Engine().Workers().WaitIdle();
      Frame();
    }
    if (!Ready()) throw std::runtime_error("the stage scene did not reach Idle");
    // The egg drop's announcement, when its event runs today, is closed; then the stage settles.
    for (int i = 0; i < 120; ++i) Frame();
    if (eng::GameObject::Find(kEggDropClose)) eng::EventSystem::Get().TapObject(kEggDropClose);
    for (int i = 0; i < 180; ++i) Frame();
  }
  static bool Ready() {
    StageManager* stage = StageManager::Instance();
    return SplashScene::IsStartupComplete() && stage && stage->GetState() == E_GameState::Idle;
  }
  void Frame() { harness.Frames(1, 1.0 / 60); }
};

void BM_StageWindowFrame(benchmark::State& state) {
  WindowedStage stage;
  if (!stage.host) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  const size_t filesBefore = stage.host->Renderer().LoadedImageFiles();
  const long long allocationsBefore = bench::AllocationCount();
  for (auto _ : state) stage.Frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames;
  state.counters["files_loaded"] = static_cast<double>(stage.host->Renderer().LoadedImageFiles() - filesBefore);
  state.counters["draw_calls"] = stage.host->Renderer().LastFrameStats().drawCalls;
  state.counters["triangles"] = stage.host->Renderer().LastFrameStats().triangles;
}
BENCHMARK(BM_StageWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(5);

}  // namespace
