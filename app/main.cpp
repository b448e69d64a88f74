// The game executable: starts the engine, runs the frame loop until told to stop.
#include "app/AppOptions.h"
#include "app/CommandLine.h"
#include "app/ScriptRunner.h"
#include "engine/config/DataFolders.h"
#include "engine/config/Device.h"
#include "engine/config/Environment.h"
#include "engine/config/Settings.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#ifdef QUILLFEN_WINDOW
#include "app/FrameCheck.h"
#include "engine/render/WindowHost.h"
#endif
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/EtcManager.h"
#include "game/boot/GameStartup.h"
#include "game/boot/SplashScene.h"
#include "game/core/E_AdReward.h"
#include "game/core/E_ItemType.h"
#include "game/core/SaveSettings.h"
#include "game/core/UserDataSystem.h"
#include "game/data/StoreData.h"
#include "game/slot/SlotManager.h"
#include "game/services/AdManager.h"
#include "game/services/FirebaseManager.h"
#include "game/services/GameServices.h"
#include "game/services/OvPlatformLoginProp.h"
#include "game/stage/DiceManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialHelper.h"
#include "game/ui/WorldImageClickDetector.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/cloud/LocalCloudDocuments.h"
#include "sdk/review/InAppReview.h"
#include "sdk/signin/LocalAuthService.h"
#include "sdk/store/LocalStore.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace {
// A signal can arrive in the middle of any instruction, so the handler only stores this flag and
// leaves the shutdown to the frame loop, which reads it through stopDue. Nothing clears it, so one
// signal is enough to end the run.
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

// The frame loop's clock: the wall clock, or simulated time with the device clock starting at
// --start-time (default: the wall clock now).
std::unique_ptr<eng::Clock> MakeClock(const app::AppOptions& options) {
  if (!options.simulatedTime) return std::make_unique<eng::RealClock>();
  // The start is fixed here, once: given a --start-time the device clock begins at the same ticks
  // in each run, without one it begins at the moment of launch.
  const eng::DateTime start = options.startTime ? *options.startTime : eng::DateTime::UtcNowFromSystem();
  return std::make_unique<eng::SimulatedClock>(start.Ticks());
}

// The line that ends a run whose script failed: written once everything else has run, the
// engine's teardown included, so that the script's error is the last thing the run prints.
class LastLine {
 public:
  LastLine() = default;
  LastLine(const LastLine&) = delete;
  LastLine& operator=(const LastLine&) = delete;
  // Prints on destruction because that is the only point after the engine's teardown: locals of
  // main go in reverse order of declaration, so this object must stay declared before the engine.
  ~LastLine() {
    // Without a call to Set there is no text and nothing is printed, so a run whose script did not
    // fail ends silently here.
    if (text_) std::fprintf(stderr, "quillfen: %s\n", text_->c_str());
  }
  void Set(std::string text) { text_ = std::move(text); }

 private:
  std::optional<std::string> text_;
};

// A value from the script as its error quotes it.
std::string Quoted(const std::string& value) { return "\"" + eng::MessageValue(value) + "\""; }

// A replayable run: every random source seeded from --seed.
void SeedRun(const app::AppOptions& options) {
  // Without --seed the random sources are left as they are. With it the value is also logged, so
  // that the log of a run says how to repeat it.
  if (!options.seed) return;
  eng::Random::SeedRun(*options.seed);
  eng::Log::Info("[Quillfen] seed {}", *options.seed);
}
}  // namespace

// Works in stages, each with its own way out: options, folders and settings, script, engine and
// window, game start, frame loop, quit, and last the exit code. Problems found before the engine
// exists return the usage exit code; failures of the run itself return the failure code or 1.
int main(int argc, char** argv) {
  app::AppOptions options;
  try {
    options = app::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const app::OptionError& e) {
    app::CommandLine::Report("quillfen", e.what());
    return app::CommandLine::kUsageExitCode;
  }
  if (options.help) {
    std::cout << app::AppOptions::Usage();
    return 0;
  }
#ifdef QUILLFEN_WINDOW
  // Simulated time is for headless runs: a window's run keeps to the wall clock.
  if (options.simulatedTime && !options.headless) {
    app::CommandLine::Report("quillfen", "--simulated-time runs headless only: add --headless");
    return app::CommandLine::kUsageExitCode;
  }
#endif
  // Folders and settings: a problem with either is a one-line error before anything starts.
  std::optional<eng::DataFolders> folders;
  // Both are optional because they are filled inside the try block but used after it. Past the
  // catch they hold a value, since a failure there returns from main.
  std::optional<eng::Settings> settings;
  try {
    eng::DataFolderOptions folderOptions;
    // Only a folder given on the command line is passed on; otherwise the options keep their
    // defaults and Resolve decides.
    if (options.dataDir) folderOptions.dataDir = *options.dataDir;
    folders = eng::DataFolders::Resolve(folderOptions);
    std::optional<std::filesystem::path> userSettings;
    if (options.settingsFile) userSettings = *options.settingsFile;
    // The defaults lie in the content folder, so the folders have to be resolved first. A settings
    // file from the command line goes in beside them and may be absent.
    settings = eng::Settings::Load(folders->ContentPath() / "Settings" / "defaults.toml", userSettings);
    // Each part that reads settings checks its own values now, so that a wrong one stops the run
    // here and not in the middle of a game.
    SaveSettings::Check(*settings);
    sdk::AdMediation::CheckSettings(*settings);
    // The value is used further down, where anything but "auto" forces the reachability and
    // anything but "reachable" counts as not reachable. A misspelt "reachabel" would therefore
    // mean offline if it were not refused here.
    if (const std::string network = settings->GetString("device.network");
        network != "auto" && network != "reachable" && network != "unreachable")
      throw eng::SettingsError("setting 'device.network' must be \"auto\", \"reachable\" or \"unreachable\", not \"" +
                               eng::MessageValue(network) + "\"");
    sdk::InAppReview::CheckSettings(*settings);
    sdk::LocalAuthService::CheckSettings(*settings);
    sdk::LocalStore::CheckSettings(*settings);
    sdk::LocalCloudDocuments::CheckSettings(*settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillfen: %s\n", e.what());
    return app::CommandLine::kUsageExitCode;
  }
  std::vector<app::ScriptCommand> script;
  // The script is read in full before the engine starts, so a script that cannot be loaded costs
  // no game start.
  if (options.scriptFile) {
    try {
      script = app::ScriptRunner::Load(*options.scriptFile);
    } catch (const app::ScriptError& e) {
      std::fprintf(stderr, "quillfen: %s\n", e.what());
      return app::CommandLine::kUsageExitCode;
    }
  }
  // Either source can turn the log on and neither turns it off: --verbose wins over a false
  // log.verbose. This comes before SeedRun, whose seed line would otherwise be lost.
  if (options.verbose || settings->GetBool("log.verbose")) eng::Log::SetEnabled(true);
  folders->CheckWritable();

  // Installed before the engine and the game start: a signal during startup is remembered in the
  // flag and ends the loop when it first asks stopDue.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  // Seeding comes before the engine is built and the game started, so that random draws made
  // during startup follow the seed too.
  SeedRun(options);
  LastLine lastLine;  // outlives the engine
  eng::Engine engine(MakeClock(options));
  auto& environment = eng::Environment::Get();
  // The settings are moved out here and the local optional keeps only a moved-from value. From
  // this line on, read them through the environment.
  environment.SetSettings(std::move(*settings));
  // "auto" sets no override and leaves the device's own answer in place.
  if (const std::string network = environment.GetSettings().GetString("device.network"); network != "auto")
    eng::Device::SetReachabilityOverride(network == "reachable" ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                                                : eng::NetworkReachability::NotReachable);
  environment.SetFolders(std::move(*folders));

  // A window where a display can be opened (one log line and headless where none can). Opened
  // before the game makes its event system, so that window input is routed in the frame it comes.
#ifdef QUILLFEN_WINDOW
  std::unique_ptr<eng::WindowHost> window;
  // The pointer stays null with --headless and may stay null after TryOpen, so later code has to
  // test it before use.
  if (!options.headless) {
    eng::WindowOptions windowOptions = eng::WindowOptions::FromSettings(environment.GetSettings());
    // --window replaces the width and height only; the other window options still come from the
    // settings.
    if (options.window) std::tie(windowOptions.width, windowOptions.height) = *options.window;
    window = eng::WindowHost::TryOpen(engine, windowOptions);
  }
  // Tested before the game starts, so a run that could not deliver its screenshot does not play
  // first. It also lets the code after the loop use the window without a null test whenever a
  // screenshot was asked for.
  if (options.screenshotFile && !window) {
    std::fprintf(stderr, "quillfen: --screenshot needs a window, and no display could be opened\n");
    return app::CommandLine::kFailureExitCode;
  }
#else
  if (options.screenshotFile) {
    std::fprintf(stderr,
                 "quillfen: --screenshot needs a window: this build has none (configure with -DQUILLFEN_WINDOW=ON)\n");
    return app::CommandLine::kUsageExitCode;
  }
#endif
  // The game starts only when the clock, settings, folders, reachability and any window are in
  // place, because its startup may use them.
  GameStartup::Start(engine);

  // The run ends at a signal or at --seconds, whatever runs: the frame loop and a script's pause
  // both ask this.
  const double start = engine.GetClock().Now();
  // Measured on the engine's clock from after the game's start: with --seconds 10 and a start at 5
  // the run is due to stop at 15. Under simulated time these are simulated seconds, however long
  // they really take.
  auto stopDue = [&] { return g_stop || (options.seconds && engine.GetClock().Now() - start >= *options.seconds); };

  // Declared outside the block below because the frame loop and the exit code both ask whether the
  // script failed. Being younger than the engine and the window, it is also destroyed before them.
  eng::Task<void> scriptRun;
  if (options.scriptFile) {
    // The script's commands as calls into the running game. Singletons and objects are looked up
    // at each call and not captured, since they may not exist yet when the script begins; most
    // handlers throw an error naming what was missing.
    app::ScriptInput input{.tap = [](const std::string& path) { eng::EventSystem::Get().TapObject(path); },
                           .tapIn =
                               [](const std::string& image, const std::string& object) {
                                 eng::GameObject* imageObject = eng::GameObject::Find(image);
                                 eng::GameObject* shown = eng::GameObject::Find(object);
                                 if (!imageObject) throw std::runtime_error("no active image " + Quoted(image));
                                 if (!shown) throw std::runtime_error("no active object " + Quoted(object));
                                 auto* detector = imageObject->GetComponent<WorldImageClickDetector>();
                                 if (!detector) throw std::runtime_error(Quoted(image) + " has no click detector");
                                 eng::Vector2 point;
                                 // The detector works out where on the screen the object appears
                                 // within the image. The tap then goes to that point through the
                                 // event system, so it takes the route of a tap on the image and
                                 // does not call the object directly.
                                 if (!detector->ScreenPointOfObject(*shown, point))
                                   throw std::runtime_error(Quoted(object) + " does not show on " + Quoted(image));
                                 eng::EventSystem::Get().Tap(point);
                               },
                           .back = [] { eng::EventSystem::Get().InjectBackKey(); },
                           .items =
                               [] {
                                 UserDataSystem* uds = UserDataSystem::TryCurrent();
                                 if (!uds) throw std::runtime_error("the player data is not loaded yet");
                                 // Counts are handed over as doubles, which hold whole numbers
                                 // exactly only up to 2^53; larger counts reach the script
                                 // rounded.
                                 return app::ScriptItems{uds->GetItemCount(E_ItemType::Coin_A).ToDouble(),
                                                         uds->GetItemCount(E_ItemType::Dice).ToDouble(),
                                                         uds->GetItemCount(E_ItemType::Shield).ToDouble()};
                               },
                           .dice =
                               [](int a, int b) {
                                 DiceManager* dice = DiceManager::Instance();
                                 if (!dice) throw std::runtime_error("there is no dice manager in the scene");
                                 dice->SetFixedDiceValues(a, b);
                               },
                           .slot =
                               [](int a, int b, int c) {
                                 SlotManager* slot = SlotManager::Instance();
                                 if (!slot) throw std::runtime_error("there is no slot manager in the scene");
                                 slot->SetFixedSlotValues(a, b, c);
                               },
                           .tutorialShow =
                               [](const std::string& name) {
                                 const std::optional<E_TutorialStep> step = EnumTryParse<E_TutorialStep>(name);
                                 // The name has to come back unchanged from the enum, so a text
                                 // that parses but is not the step's exact name is refused as
                                 // well.
                                 if (!step || EnumName(*step) != name)
                                   throw std::runtime_error(Quoted(name) + " is no tutorial step");
                                 // The tutorial is not awaited: the command returns while it is
                                 // still showing, which lets the script go on to tap through it.
                                 Tutorial::Show(*step).Forget();
                               },
                           .tutorialTap =
                               [] {
                                 // Taps the first helper that has a target and is armed, then
                                 // stops, so one command makes at most one tap. When no helper
                                 // qualifies it does nothing and raises no error, so a script can
                                 // repeat it.
                                 for (TutorialHelper* helper : eng::GameObject::FindObjectsOfType<TutorialHelper>())
                                   if (eng::GameObject* target = helper->Target(); target && helper->IsTapArmed()) {
                                     // A 3D target the camera has turned away from cannot be tapped now.
                                     if (!dynamic_cast<eng::RectTransform*>(&target->GetTransform())) {
                                       // A target without a RectTransform lies in the 3D world. A
                                       // negative z from WorldToScreenPoint means it is behind the
                                       // camera; the command then ends without trying the next
                                       // helper.
                                       const eng::Camera* camera = eng::Camera::Main();
                                       if (!camera ||
                                           camera->WorldToScreenPoint(target->GetTransform().Position()).z < 0.f)
                                         return;
                                     }
                                     eng::EventSystem::Get().TapObject(target->Path());
                                     return;
                                   }
                               },
                           .ad =
                               [](const std::string& purpose, std::function<void(bool)> onAnswer) {
                                 const std::optional<E_AdReward> reward = EnumTryParse<E_AdReward>(purpose);
                                 if (!reward) throw std::runtime_error(Quoted(purpose) + " is no ad purpose");
                                 // The answer comes later through onAnswer. The reset type is
                                 // fixed to Daily for ads shown by a script.
                                 AdManager::Instance()->ShowRewardAd(*reward, E_ResetType::Daily, std::move(onAnswer));
                               },
                           .signIn =
                               [](const std::string& platform, std::function<void(bool)> onAnswer) {
                                 using Platform = OvPlatformLoginProp::LoginPlatformType;
                                 const std::optional<Platform> type = EnumTryParse<Platform>(platform);
                                 if (!type || EnumToString(*type) != platform)
                                   throw std::runtime_error(Quoted(platform) + " is no sign-in platform");
                                 GameServices::PLP().Login(*type,
                                                           [onAnswer](const std::optional<sdk::AuthUser>& user) {
                                                             // The script learns only whether there is a user: an
                                                             // empty optional is answered as false.
                                                             onAnswer(user.has_value());
                                                           });
                               },
                           .signOut = [] { GameServices::PLP().Logout(); },
                           .buy =
                               [](int index, std::function<void(bool)> onResult) {
                                 const auto& rows = GameData::StoreData::StoreDataMap.Get();
                                 // The table can be null, and the index is looked up before at()
                                 // is called, so an unknown index gives this message and not the
                                 // map's own exception.
                                 if (!rows || !rows->count(index))
                                   throw std::runtime_error("no store row has the index " + std::to_string(index));
                                 GameServices::UDS().Purchase(*rows->at(index), std::move(onResult), true, nullptr);
                               },
                           .cloudRestore =
                               [](std::function<void(bool)> onAnswer) {
                                 FirebaseManager* cloud = FirebaseManager::GetInstance();
                                 if (!cloud) throw std::runtime_error("the cloud backend is not part of this run");
                                 cloud->DownLoadData(std::move(onAnswer));
                               },
                           .stopRequested = stopDue};
#ifdef QUILLFEN_WINDOW
    if (window)
      input.check = [&window, &engine](const std::string& name) {
        // Prints one line per fault and none for a frame without faults. A check named "shop" uses
        // the file name shop.png and starts its lines with "[Check] shop".
        for (const app::FrameFault& fault : app::FrameCheck::Run(engine, *window, name + ".png"))
          std::printf("[Check] %s %s\n", name.c_str(), fault.Line().c_str());
        // Standard output is buffered when it goes to a pipe or file; flushing keeps the faults in
        // order with the log and saves them if the run dies later.
        std::fflush(stdout);
        eng::Log::Info("[Script] checked {}", name);
      };
#endif
    // Without a window the handler still exists but throws, so a script that checks a frame fails
    // with a clear message and does not call an empty function.
    if (!input.check)
      input.check = [](const std::string&) { throw std::runtime_error("checking a frame needs a window"); };
    scriptRun = app::ScriptRunner::Run(std::move(script), std::move(input));
  }

  // Returning true keeps the loop going. The reasons to stop are a signal or the time limit, a
  // failed script and the frame limit.
  engine.Run([&] {
    if (stopDue()) return false;
#ifdef QUILLFEN_WINDOW
    if (window && engine.IsPaused()) window->PumpEvents();  // no frames run while paused: the window wakes it
#endif
    // Only a failed script ends the run. One that finishes normally leaves the game running until
    // another condition stops it.
    if (scriptRun.IsFaulted()) return false;
    if (options.frames && engine.FrameCount() >= *options.frames) return false;
    return true;
  });
  bool screenshotFailed = false;
#ifdef QUILLFEN_WINDOW
  // Taken after the last frame but before Quit, while the engine and its scene are still up.
  if (options.screenshotFile) {
    try {
      window->Screenshot(*options.screenshotFile);
      eng::Log::Info("[Quillfen] Wrote the last frame to {}", *options.screenshotFile);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quillfen: %s\n", e.what());
      screenshotFailed = true;  // still quits properly below
    }
  }
#endif
  // The game may have asked to quit by itself; the test keeps Quit from being called a second
  // time.
  if (!engine.QuitRequested()) engine.Quit();
  eng::Log::Info("[Quillfen] Stopped after {} frames.", engine.FrameCount());
  // From here the first failure found decides the exit code: startup, then the final save, then
  // the script, then the screenshot. A script that failed because the game never started is thus
  // reported as a startup failure.
  if (SplashScene::HasStartupFailed()) {
    std::fprintf(stderr, "quillfen: the game could not start: %s\n", SplashScene::StartupFailure().c_str());
    return app::CommandLine::kFailureExitCode;
  }
  // Asked after Quit, so that a save that fails during the shutdown still changes the exit code.
  if (const EtcManager* etc = EtcManager::GetInstance(); etc && etc->FinalSaveFailed()) {
    std::fprintf(stderr, "quillfen: the final save failed; the save file keeps its last good content\n");
    return app::CommandLine::kFailureExitCode;
  }
  if (scriptRun.IsFaulted()) {
    try {
      // Result rethrows the exception the script ended with, which is how its message is reached.
      // It is only stored here and printed once the engine is gone.
      scriptRun.Result();
    } catch (const std::exception& e) {
      lastLine.Set(e.what());
    }
    return app::CommandLine::kFailureExitCode;
  }
  return screenshotFailed ? 1 : 0;
}
