// Whole rolls of a new player's stage in simulated time, as a headless --simulated-time run plays
// them: the real start-up into "1_MainScene" on the data file the build packs, every random source
// seeded, and per iteration one roll requested when the stage waits, then frames until the stage
// waits again with the roll's drops collected (popups closed, the next stage loaded).
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/time/DateTime.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/core/E_ItemType.h"
#include "game/core/UserDataSystem.h"
#include "game/drops/DropManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/PopupInfo.h"
#include "game/ui/PopupManager.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kRollButton = "BaseCanvas/UI_Stage/RollDiceButton";
constexpr const char* kClearClose = "PopupManager/BasePoupCanvas(Clone)/PopupReward_Clear(Clone)/Panel/CloseButton";
// A roll that has not come back to rest after this many frames (five simulated minutes) is stuck.
constexpr int kRollFrameLimit = 60 * 300;

class SimulatedStage {
 public:
  SimulatedStage()
      : folder_(std::filesystem::temp_directory_path() / ("quillfen-bench-rolls-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    eng::Random::SeedRun(1);
    const eng::DateTime start(2026, 12, 26, 9, 0, 0, eng::DateTimeKind::Utc);
    engine_ = std::make_unique<eng::Engine>(std::make_unique<eng::SimulatedClock>(start.Ticks()));
    const std::filesystem::path content = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "content";
    auto& environment = eng::Environment::Get();
    const std::filesystem::path user = folder_ / "settings.toml";
    std::ofstream(user) << "[save]\nencrypt = false\n";
    environment.SetSettings(eng::Settings::Load(content / "Settings" / "defaults.toml", user));
    eng::DataFolderOptions options;
    options.dataDir = folder_;
    options.contentDir = content;
    environment.SetFolders(eng::DataFolders::Resolve(options));
    // A new player who has finished the onboarding (its milestones done), as the soak starts.
    std::ofstream(folder_ / "SaveFile.dat")
        << R"({"UserData":{"TutorialProgress":{"CompletedSteps":["Roll_Mult_Button","Upgrade_Complete",)"
           R"("FirstShield_Ready","FirstAttack_Complete","Onboarding_Complete"]}}})";
    GameStartup::Start(*engine_);
    for (int i = 0; i < 60 * 120 && !Waiting(); ++i) engine_->Frame();
    if (!Waiting()) throw std::runtime_error("the stage scene did not come to wait for a roll");
    UserDataSystem::Current().GetUD().Inventory[E_ItemType::Dice] = LargeNumber(1'000'000);
  }
  ~SimulatedStage() {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // One roll as the player makes it (a tap on the roll button), played until the stage waits for
  // the next with the drops collected; a popup left open for a second is closed as the back key
  // closes it.
  void Roll() {
    eng::EventSystem::Get().TapObject(kRollButton);
    ++rolls_;
    bool started = false;  // the roll waits its turn in the action queue first
    long popupFrames = 0;
    for (int i = 0; i < kRollFrameLimit; ++i) {
      engine_->Frame();
      started = started || !Waiting();
      // The button takes taps again only at its next refresh (every 0.5 s): tap until it does.
      if (!started && i % 30 == 29) eng::EventSystem::Get().TapObject(kRollButton);
      PopupManager* popups = PopupManager::GetInstance();
      popupFrames = popups && popups->PopupCount() > 0 ? popupFrames + 1 : 0;
      if (popupFrames >= 60) {
        // The clear popup's close button goes on to the next stage; any other popup closes as a
        // player closes it.
        // The top popup's own close button first (announcements the back key cannot close have one).
        eng::GameObject* top = popups->Popups().back()->GetPopup();
        eng::Transform* close = top ? top->GetTransform().Find("Panel/CloseButton") : nullptr;
        if (close && close->GetGameObject().ActiveInHierarchy())
          eng::EventSystem::Get().TapObject(close->GetGameObject().Path());
        else if (eng::GameObject::Find(kClearClose))
          eng::EventSystem::Get().TapObject(kClearClose);
        else
          popups->CloseCurrentPopup(false);
        popupFrames = 0;
      }
      if (i % 30 == 0) PlayRaid();
      if (started && Waiting() && Collected() && popupFrames == 0) return;
    }
    StageManager* stage = StageManager::Instance();
    PopupManager* popups = PopupManager::GetInstance();
    throw std::runtime_error("roll " + std::to_string(rolls_) + " did not come back to rest: stage state " +
                             (stage ? std::to_string(static_cast<int>(stage->GetState())) : std::string("none")) +
                             ", started " + (started ? "yes" : "no") + ", collected " + (Collected() ? "yes" : "no") +
                             ", popups " + std::to_string(popups ? popups->PopupCount() : -1));
  }

  // A raid waits for the player: the attack for a tapped block (the centre first, then the others
  // in turn), the steal for a tapped floor of the row whose arrows show.
  void PlayRaid() {
    std::string target;
    if (eng::GameObject::Find("HUDCanvas/UI_AttackPlayer") && !eng::GameObject::Find("Transition_Title_Attack")) {
      static constexpr int kOrder[] = {4, 0, 1, 2, 3, 5, 6, 7, 8};
      target = "AttackPlayerManager/GroundBlock_" + std::to_string(kOrder[attackTaps_++ % 9]);
    } else {
      for (int row = 0; row < 3 && target.empty(); ++row)
        if (eng::GameObject::Find("Floors/Floor_" + std::to_string(row) + "_0/Arrow"))
          target = "Floors/Floor_" + std::to_string(row) + "_0";
    }
    if (target.empty() || !eng::GameObject::Find(target)) return;
    try {
      eng::EventSystem::Get().TapObject(target);
    } catch (const std::exception&) {
      // Out of the camera's view for now: the next try may find it in view.
    }
  }

  long Frames() const { return engine_->FrameCount(); }
  int Rolls() const { return rolls_; }
  int Stage() const { return UserDataSystem::Current().GetCurrentStage(); }

 private:
  static bool Waiting() {
    StageManager* stage = SplashScene::IsStartupComplete() ? StageManager::Instance() : nullptr;
    return stage && stage->GetState() == E_GameState::Idle;
  }
  static bool Collected() {
    DropManager* drops = DropManager::Instance();
    return !drops || (!drops->IsCollecting() && drops->QueuedDisplayCount() == 0);
  }

  std::filesystem::path folder_;
  std::unique_ptr<eng::Engine> engine_;
  int rolls_ = 0;
  int attackTaps_ = 0;
};

void BM_SimulatedRolls(benchmark::State& state) {
  SimulatedStage stage;
  const long startFrames = stage.Frames();
  for (auto _ : state) stage.Roll();
  state.counters["frames_per_roll"] =
      static_cast<double>(stage.Frames() - startFrames) / static_cast<double>(std::max(1, stage.Rolls()));
  state.counters["stage"] = stage.Stage();
  state.counters["rolls_per_second"] =
      benchmark::Counter(static_cast<double>(stage.Rolls()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SimulatedRolls)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
