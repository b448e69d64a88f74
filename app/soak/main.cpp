// soak: plays many rolls of the real game in one process, in simulated time, and reports what a
// long session does to it (scripts/soak runs it twice and compares the saves).
//
//   soak --data-dir DIR [--settings FILE] [--rolls N] [--seed S] [--start-time T]
//
// The game starts as quillfen does (real start-up, stage scene) on a simulated clock with every
// random source seeded. Every frame the player's part is played: the roll button is tapped
// whenever the stage waits for a roll, and a popup left open for a second is closed as the back
// key closes it; the Lucky slot and raids run on their own. When N rolls are made and the stage
// is back at rest, the game quits (its quit save). Then the save file is read back and compared
// with the inventory the last frame logged.
//
// Printed ("[Soak] ..." lines, in the log): the rolls, stages cleared, frames, wall seconds, rolls
// per wall second, the resident memory (peak, after 1,000 rolls and at the end), the live
// components and scheduler entries at both points, the ten longest frames with the phase that
// took most of each, and the save check.
#include "app/CommandLine.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/SaveFile.h"
#include "engine/time/DateTime.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/core/Const.h"
#include "game/core/E_ItemType.h"
#include "game/core/SaveSettings.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/stage/StageManager.h"
#include "game/ui/PopupManager.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using WallClock = std::chrono::steady_clock;
constexpr const char* kRollButton = "BaseCanvas/UI_Stage/RollDiceButton";
constexpr const char* kClearClose = "PopupManager/BasePoupCanvas(Clone)/PopupReward_Clear(Clone)/Panel/CloseButton";
constexpr long kPopupPatienceFrames = 60;
constexpr long kRollsForFirstMeasure = 1000;
// A stage that has not waited for a roll for this long is stuck (10 simulated minutes).
constexpr long kStuckFrames = 60 * 600;
constexpr const char* kAttackHud = "HUDCanvas/UI_AttackPlayer";

struct Options {
  std::string dataDir;
  std::optional<std::string> settingsFile;
  long rolls = 10000;
  std::uint32_t seed = 1;
  std::optional<eng::DateTime> startTime;
};

long Number(const std::string& option, const std::string& text, long min, long max) {
  long value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty() || value < min || value > max)
    throw app::UsageError(option + " expects a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", got \"" + text + "\"");
  return value;
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  bool help = false;
  std::optional<std::string> dataDir, rolls, seed, startTime;
  CLI::App parser("", "soak");
  app::CommandLine::Configure(parser, help);
  parser.add_option("--data-dir", dataDir);
  parser.add_option("--settings", o.settingsFile);
  parser.add_option("--rolls", rolls);
  parser.add_option("--seed", seed);
  parser.add_option("--start-time", startTime);
  app::CommandLine::Parse(parser, args);
  if (help) {
    std::printf("Usage: soak --data-dir DIR [--settings FILE] [--rolls N] [--seed S] [--start-time T]\n");
    std::exit(0);
  }
  if (!dataDir) throw app::UsageError("--data-dir is required");
  o.dataDir = *dataDir;
  if (rolls) o.rolls = Number("--rolls", *rolls, 1, 10'000'000);
  if (seed) o.seed = static_cast<std::uint32_t>(Number("--seed", *seed, 0, 4294967295L));
  if (startTime) {
    const auto parsed = eng::DateTime::TryParseExact(*startTime, "o", eng::DateTimeStyles::RoundtripKind);
    if (!parsed) throw app::UsageError("--start-time expects a round-trip date and time, got \"" + *startTime + "\"");
    o.startTime = parsed->ToUniversalTime();
  }
  return o;
}

// Resident memory of this process in KB: "VmRSS" now, "VmHWM" the peak.
long MemoryKb(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size() + 1));
  return -1;
}

// The phases of a frame, as the engine's frame hooks split it.
constexpr std::array<const char*, 4> kPhases = {"input", "fixed steps, Update and resumptions", "tweens and LateUpdate",
                                                "rendering and end of frame"};

struct FrameTiming {
  long frame = 0;
  long roll = 0;
  double total = 0;
  std::array<double, kPhases.size()> phases{};
  std::string scene;
};

class Soak {
 public:
  explicit Soak(const Options& options) : options_(options) {}

  int Run() {
    eng::Random::SeedRun(options_.seed);
    eng::Log::Info("[Quillfen] seed {}", options_.seed);
    const eng::DateTime start = options_.startTime ? *options_.startTime : eng::DateTime::UtcNowFromSystem();
    auto owned = std::make_unique<eng::Engine>(std::make_unique<eng::SimulatedClock>(start.Ticks()));
    eng::Engine& engine = *owned;
    environment().SetSettings(std::move(*settings_));
    environment().SetFolders(std::move(*folders_));
    AddPhaseHooks(engine);
    GameStartup::Start(engine);

    const auto wallStart = WallClock::now();
    while (!engine.QuitRequested()) {
      frameStart_ = WallClock::now();
      marks_ = {};
      engine.Frame();
      Measure(engine);
      if (SplashScene::HasStartupFailed()) {
        eng::Log::Error("[Soak] the game could not start: {}", SplashScene::StartupFailure());
        return 1;
      }
      Play(engine);
    }
    const double wallSeconds = std::chrono::duration<double>(WallClock::now() - wallStart).count();
    Report(engine, wallSeconds);
    const eng::SaveFileSettings saveSettings =
        SaveSettings::From(environment().GetSettings(), environment().Folders().PersistentDataPath());
    // The engine's end: objects, services, then the workers finish their writes.
    owned.reset();
    return CheckSave(saveSettings);
  }

  bool Prepare() {
    try {
      eng::DataFolderOptions folderOptions;
      folderOptions.dataDir = options_.dataDir;
      folders_ = eng::DataFolders::Resolve(folderOptions);
      std::optional<std::filesystem::path> userSettings;
      if (options_.settingsFile) userSettings = *options_.settingsFile;
      settings_ = eng::Settings::Load(folders_->ContentPath() / "Settings" / "defaults.toml", userSettings);
      SaveSettings::Check(*settings_);
      folders_->CheckWritable();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "soak: %s\n", e.what());
      return false;
    }
    return true;
  }

 private:
  static eng::Environment& environment() { return eng::Environment::Get(); }

  void AddPhaseHooks(eng::Engine& engine) {
    const std::array<eng::FrameHook, 4> hooks = {eng::FrameHook::Input, eng::FrameHook::Tweens, eng::FrameHook::Render,
                                                 eng::FrameHook::EndOfFrame};
    for (size_t i = 0; i < hooks.size(); ++i) engine.AddHook(hooks[i], [this, i] { marks_[i] = WallClock::now(); });
  }

  void Measure(eng::Engine& engine) {
    const auto end = WallClock::now();
    FrameTiming t;
    t.frame = engine.FrameCount();
    t.roll = rolls_;
    t.total = std::chrono::duration<double, std::milli>(end - frameStart_).count();
    auto previous = frameStart_;
    for (size_t i = 0; i < kPhases.size(); ++i) {
      const auto mark = marks_[i] == WallClock::time_point{} ? previous : marks_[i];
      t.phases[i] = std::chrono::duration<double, std::milli>(mark - previous).count();
      previous = mark;
    }
    if (t.total <= (longest_.size() < 10 ? 0.0 : longest_.back().total)) return;
    t.scene = engine.ActiveScene().Name();
    longest_.push_back(std::move(t));
    std::sort(longest_.begin(), longest_.end(),
              [](const FrameTiming& a, const FrameTiming& b) { return a.total > b.total; });
    if (longest_.size() > 10) longest_.pop_back();
  }

  void Play(eng::Engine& engine) {
    StageManager* stage = SplashScene::IsStartupComplete() ? StageManager::Instance() : nullptr;
    const E_GameState state = stage ? stage->GetState() : E_GameState::None;
    const long frame = engine.FrameCount();
    if (lastState_ == E_GameState::Idle && state == E_GameState::Processing) ++rolls_;
    if (state == E_GameState::Idle) idleFrame_ = frame;
    if (lastState_ != E_GameState::End && state == E_GameState::End) ++clears_;
    lastState_ = state;
    if (rolls_ == kRollsForFirstMeasure && !firstMeasured_) {
      firstMeasured_ = true;
      firstRss_ = MemoryKb("VmRSS");
      eng::Log::Info("[Soak] after {} rolls: rss {} KB, live components {}, scheduler entries {}", rolls_, firstRss_,
                     engine.ComponentCount(), engine.GetScheduler().PendingCount());
    }

    // A popup open for a second is closed as the back key would close it.
    PopupManager* popups = PopupManager::GetInstance();
    const bool popupOpen = popups && popups->PopupCount() > 0;
    if (!popupOpen) popupSince_ = -1;
    if (popupOpen && popupSince_ < 0) popupSince_ = frame;
    if (popupOpen && frame - popupSince_ >= kPopupPatienceFrames) {
      // The top popup's close button, as a player closes it (the clear popup's goes on to the
      // next stage, and announcements the back key cannot close have one); else the back key.
      eng::GameObject* top = popups->Popups().back()->GetPopup();
      eng::Transform* close = top ? top->GetTransform().Find("Panel/CloseButton") : nullptr;
      if (close && close->GetGameObject().ActiveInHierarchy())
        eng::EventSystem::Get().TapObject(close->GetGameObject().Path());
      else if (eng::GameObject::Find(kClearClose))
        eng::EventSystem::Get().TapObject(kClearClose);
      else
        popups->CloseCurrentPopup(false);
      popupSince_ = frame;
    }

    PlayRaid(frame);

    if (state == E_GameState::Idle && !popupOpen) {
      if (rolls_ >= options_.rolls) {
        if (++restFrames_ >= 60) Finish(engine);  // a second at rest: the last roll's drops are in
        return;
      }
      restFrames_ = 0;
      if (eng::GameObject::Find(kRollButton) && frame % 10 == 0) eng::EventSystem::Get().TapObject(kRollButton);
    }
    if (stage) stageFrame_ = frame;
    if (!stage && stageFrame_ > 0 && frame - stageFrame_ > kStuckFrames) {
      eng::Log::Error("[Soak] no stage for {} frames (scene {}); the soak stops", frame - stageFrame_,
                      engine.ActiveScene().Name());
      Finish(engine);
      return;
    }
    if (stage && SplashScene::IsStartupComplete() && frame - idleFrame_ > kStuckFrames && idleFrame_ > 0) {
      eng::Log::Error("[Soak] the stage has not waited for a roll for {} frames (state {}); the soak stops",
                      frame - idleFrame_, static_cast<int>(state));
      Finish(engine);
    }
  }

  // The raids wait for the player: the attack for a tapped block (the centre first, then the
  // others in turn, as a covered block refuses), the steal for a tapped floor of the row whose
  // arrows show.
  void PlayRaid(long frame) {
    if (frame % 30 != 0) return;
    if (eng::GameObject::Find(kAttackHud) && !eng::GameObject::Find("Transition_Title_Attack")) {
      static constexpr int kOrder[] = {4, 0, 1, 2, 3, 5, 6, 7, 8};
      const std::string block = fmt::format("AttackPlayerManager/GroundBlock_{0}", kOrder[attackTaps_++ % 9]);
      if (eng::GameObject::Find(block)) TryTap(block);
      return;
    }
    attackTaps_ = 0;
    for (int row = 0; row < 3; ++row)
      if (eng::GameObject::Find(fmt::format("Floors/Floor_{0}_0/Arrow", row))) {
        TryTap(fmt::format("Floors/Floor_{0}_0", row));
        return;
      }
  }

  // A 3D object out of the camera's view cannot be tapped yet: the next try may find it in view.
  static void TryTap(const std::string& path) {
    try {
      eng::EventSystem::Get().TapObject(path);
    } catch (const std::exception& e) {
      eng::Log::Info("[Soak] not tapped now: {}", e.what());
    }
  }

  void Finish(eng::Engine& engine) {
    if (UserDataSystem* uds = UserDataSystem::TryCurrent(); uds && uds->userData) {
      last_ = {uds->GetItemCount(E_ItemType::Coin_A), uds->GetItemCount(E_ItemType::Dice),
               uds->GetItemCount(E_ItemType::Shield)};
      eng::Log::Info("[Soak] inventory Coin_A={} Dice={} Shield={}", last_[0].ToString(), last_[1].ToString(),
                     last_[2].ToString());
    }
    endRss_ = MemoryKb("VmRSS");
    eng::Log::Info("[Soak] at the end: rss {} KB, live components {}, scheduler entries {}", endRss_,
                   engine.ComponentCount(), engine.GetScheduler().PendingCount());
    engine.Quit();
  }

  void Report(eng::Engine& engine, double wallSeconds) {
    eng::Log::Info("[Soak] rolls {}", rolls_);
    eng::Log::Info("[Soak] stages cleared {}", clears_);
    eng::Log::Info("[Soak] frames {}", engine.FrameCount());
    eng::Log::Info("[Soak] wall seconds {:.1f}", wallSeconds);
    eng::Log::Info("[Soak] rolls per wall second {:.1f}",
                   wallSeconds > 0 ? static_cast<double>(rolls_) / wallSeconds : 0.0);
    eng::Log::Info("[Soak] peak rss {} KB", MemoryKb("VmHWM"));
    eng::Log::Info("[Soak] rss after {} rolls {} KB, at the end {} KB", kRollsForFirstMeasure, firstRss_, endRss_);
    if (firstRss_ > 0 && endRss_ > 0)
      eng::Log::Info("[Soak] rss growth {:.2f} %",
                     100.0 * static_cast<double>(endRss_ - firstRss_) / static_cast<double>(firstRss_));
    for (const FrameTiming& t : longest_) {
      size_t top = 0;
      for (size_t i = 1; i < kPhases.size(); ++i)
        if (t.phases[i] > t.phases[top]) top = i;
      eng::Log::Info("[Soak] long frame {} ({} rolls, scene {}): {:.2f} ms, most in {} ({:.2f} ms)", t.frame, t.roll,
                     t.scene, t.total, kPhases[top], t.phases[top]);
    }
  }

  int CheckSave(const eng::SaveFileSettings& settings) {
    try {
      eng::SaveFile file(settings);
      const UserData saved = file.Load<UserData>(Const::USER_DATA_SAVE_KEY);
      auto count = [&](E_ItemType type) {
        auto it = saved.Inventory.find(type);
        return it == saved.Inventory.end() ? LargeNumber(0) : it->second;
      };
      const bool agrees = count(E_ItemType::Coin_A) == last_[0] && count(E_ItemType::Dice) == last_[1] &&
                          count(E_ItemType::Shield) == last_[2];
      eng::Log::Info("[Soak] save loads: yes; agrees with the last inventory: {} (saved Coin_A={} Dice={} Shield={})",
                     agrees ? "yes" : "no", count(E_ItemType::Coin_A).ToString(), count(E_ItemType::Dice).ToString(),
                     count(E_ItemType::Shield).ToString());
      return agrees ? 0 : 1;
    } catch (const std::exception& e) {
      eng::Log::Error("[Soak] save loads: no ({})", e.what());
      return 1;
    }
  }

  Options options_;
  std::optional<eng::DataFolders> folders_;
  std::optional<eng::Settings> settings_;
  WallClock::time_point frameStart_;
  std::array<WallClock::time_point, kPhases.size()> marks_{};
  std::vector<FrameTiming> longest_;
  E_GameState lastState_ = E_GameState::None;
  long rolls_ = 0;
  long clears_ = 0;
  long idleFrame_ = 0;
  long stageFrame_ = 0;  // the last frame with a stage (a raid or another scene has none)
  int attackTaps_ = 0;
  long popupSince_ = -1;
  long restFrames_ = 0;
  bool firstMeasured_ = false;
  long firstRss_ = -1;
  long endRss_ = -1;
  std::array<LargeNumber, 3> last_{};
};

}  // namespace

int main(int argc, char** argv) {
  return app::CommandLine::Run("soak", argc, argv, [](const std::vector<std::string>& args) {
    const Options options = ParseOptions(args);
    eng::Log::SetEnabled(true);
    Soak soak(options);
    if (!soak.Prepare()) return app::CommandLine::kUsageExitCode;
    return soak.Run();
  });
}
