// One 1/60 s frame of a new player's stage scene during play: the real start-up into
// "1_MainScene" on the manual clock, 1,000 dice, a roll requested whenever the stage is Idle (and
// the clear popup closed when a stage is cleared), so the frames hold dice replaying, the drill
// jumping, blocks breaking, pickups and boxes flying and being collected.
#include "bench/support/GameFolder.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/ThreadPool.h"
#include "engine/datafile/DataFileCipher.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/datafile/SheetFiles.h"
#include "engine/storage/AtomicFile.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/core/E_ItemType.h"
#include "game/core/UserDataSystem.h"
#include "game/drops/DropManager.h"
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

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kClearClose = "PopupManager/BasePoupCanvas(Clone)/PopupReward_Clear(Clone)/Panel/CloseButton";

struct StagePlay {
  testing_support::EngineHarness harness;
  std::filesystem::path folder = harness.DataFolder();
  long frames = 0;
  int rolls = 0;
  int endFrames = 0;

  StagePlay() {
    bench_support::PrepareGameFolder(folder, nullptr);

    GameStartup::Start(harness.Engine());
    for (int i = 0; i < 60 * 60 && !Ready(); ++i) {
      harness.Engine().Workers().WaitIdle();
      Frame();
    }
    if (!Ready()) throw std::runtime_error("the stage scene did not reach Idle");
    UserDataSystem::Current().GetUD().Inventory[E_ItemType::Dice] = LargeNumber(1000);
  }
  static bool Ready() {
    StageManager* stage = StageManager::Instance();
    return SplashScene::IsStartupComplete() && stage && stage->GetState() == E_GameState::Idle;
  }

  void Frame() {
    harness.Frames(1, kFrame);
    ++frames;
  }

  // One frame of play: a roll when the stage is Idle, the clear popup closed now and then.
  void Play() {
    if (StageManager* stage = StageManager::Instance()) {
      if (stage->GetState() == E_GameState::Idle) {
        stage->HandleDiceRollAsync().Forget();
        ++rolls;
      } else if (stage->GetState() == E_GameState::End) {
        ++endFrames;
        if (frames % 30 == 0 && eng::GameObject::Find(kClearClose)) eng::EventSystem::Get().TapObject(kClearClose);
      }
    }
    Frame();
  }
};

void BM_StageFrameDuringRoll(benchmark::State& state) {
  StagePlay play;
  for (auto _ : state) play.Play();
  state.counters["rolls"] = play.rolls;
  state.counters["end_frames"] = play.endFrames;
  if (DropManager* drops = DropManager::Instance())
    state.counters["coin_pickups"] = static_cast<double>(drops->Pickups("CoinForDrop").size());
}

}  // namespace

BENCHMARK(BM_StageFrameDuringRoll)->Unit(benchmark::kMillisecond)->Iterations(3000);
