/*
 * Builds the splash scene and drives the start-up as one coroutine, StartRoutine, which awaits the
 * phases one after another. The phases only write targetProgress; Update moves currentProgress
 * towards it each frame, so the bar runs smoothly however unevenly the work proceeds. The outcome
 * is kept in a per-engine StartupState rather than in the component, because the splash is gone
 * once the stage is revealed. Waits on outside services have a time limit, after which the
 * start-up goes on without the answer.
 */
#include "game/boot/SplashScene.h"

#include "engine/audio/Haptics.h"
#include "engine/camera/Camera.h"
#include "engine/config/Device.h"
#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/datafile/DataFileError.h"
#include "engine/datafile/DataFileLoader.h"
#include "engine/time/FormatComposite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/boot/EtcManager.h"
#include "game/boot/GameLinks.h"
#include "game/boot/GameRoot.h"
#include "game/boot/RootScene.h"
#include "game/core/Const.h"
#include "game/core/LocalPreferences.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/TableLoader.h"
#include "game/raids/BotHelper.h"
#include "game/services/AdManager.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenCanvas.h"
#include "game/ui/SoundManager.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/cloud/CloudDependencies.h"
#include "sdk/notifications/Notifications.h"
#include "sdk/social/Social.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <locale>

namespace {

// The start-up's progress, one per engine (a new engine has not started).
struct StartupState {
  explicit StartupState(eng::Engine&) {}
  bool complete = false;
  bool failed = false;
  std::string failure;
  // Not cleared by ResetStartupState, so a starter set before the splash is loaded is still there
  // when InitializePlugins looks for it.
  std::function<void()> cloudBackendStarter;
};

StartupState& Startup() { return eng::Engine::Get().Service<StartupState>(); }

double Realtime() { return eng::Engine::Get().RealtimeSinceStartup(); }

// The bot roster's start-up steps, once the roster offers them.
template <class Bots = BotHelper>
eng::Task<void> BotsInitialize() {
  // The check depends on the template parameter, so a roster without this function drops the call
  // at compile time instead of failing to build. The coroutine then simply completes.
  if constexpr (requires { Bots::Initialize(); }) co_await Bots::Initialize();
  co_return;
}
template <class Bots = BotHelper>
eng::Task<void> BotsOnGameResume() {
  if constexpr (requires { Bots::OnGameResume(); }) co_await Bots::OnGameResume();
  co_return;
}

// The ad service's start; without one, the ad-mediation SDK is started directly.
template <class Ads = AdManager>
void StartAds() {
  if constexpr (requires(Ads & ads) { ads.InitMax(std::function<void()>{}); }) {
    Ads::Instance()->InitMax([] {});
  } else {
    sdk::IAdMediation& mediation = sdk::AdMediation::Current();
    // The direct path can be reached again in the same process, and a second initialisation of the
    // SDK is skipped.
    if (mediation.IsInitialized()) return;
    mediation.SetSdkKey(Const::MAX_SDK_KEY());
    mediation.InitializeSdk([](const sdk::AdSdkConfiguration&) {});
  }
}

}  // namespace

namespace {
// With these bounds the tables fill the bar from 0.415 to 0.74 and the scene load starts at
// 0.9025. They repeat the range and the fractions used in InitializeData, so a change in one place
// must be made in the other too.
constexpr float kDataStart = 0.35f, kDataEnd = 1.0f;
constexpr float kTablesFrom = kDataStart + 0.1f * (kDataEnd - kDataStart);
constexpr float kTablesTo = kDataStart + 0.6f * (kDataEnd - kDataStart);
constexpr float kSceneFrom = kDataStart + 0.85f * (kDataEnd - kDataStart);
}  // namespace

// p is a zero-based index and n the number of tables, which must not be zero. For n = 10 and p = 4
// the target is 0.415 + 0.5 * 0.325 = 0.5775; the last table, p = 9, lands on 0.74.
float SplashScene::TableTarget(int n, int p) {
  return kTablesFrom + static_cast<float>(p + 1) / static_cast<float>(n) * (kTablesTo - kTablesFrom);
}

// A load whose activation is held counts as finished at 0.9, so that value is stretched to the
// full bar: 0.45 gives 0.9025 + 0.0975 * 0.5 = 0.95125, and 0.9 gives 1.0.
float SplashScene::SceneLoadTarget(float loadProgress) {
  return kSceneFrom + (kDataEnd - kSceneFrom) * (loadProgress / 0.9f);
}

bool SplashScene::IsStartupComplete() { return Startup().complete; }
bool SplashScene::HasStartupFailed() { return Startup().failed; }
const std::string& SplashScene::StartupFailure() { return Startup().failure; }
void SplashScene::SetCloudBackendStarter(std::function<void()> starter) {
  Startup().cloudBackendStarter = std::move(starter);
}

// ---- The scene --------------------------------------------------------------------------------

void SplashScene::ResetStartupState() {
  Startup().complete = false;
  Startup().failed = false;
  Startup().failure.clear();
}

void SplashScene::Build(eng::Scene&) {
  ResetStartupState();
  eng::GameObject& cameraObject = eng::GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<eng::Camera>().SetOrthographic(true);

  eng::RectTransform& canvasRect = eng::RectTransform::Create("SplashCanvas");
  ScreenCanvas::Add(canvasRect);
  eng::GameObject& canvasObject = canvasRect.GetGameObject();
  eng::RectTransform& background = eng::RectTransform::Create("Background", &canvasRect);
  background.Stretch();
  background.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.99f, 0.85f, 0.45f, 1.f));

  eng::RectTransform& sliderRect = eng::RectTransform::Create("LoadingSlider", &canvasRect);
  sliderRect.SetSizeDelta({800.f, 48.f});
  sliderRect.SetAnchoredPosition({0.f, -700.f});
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &sliderRect);
  fill.Stretch();  // the slider moves its right anchor; the bar's height and left edge stay
  fill.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.3f, 0.75f, 0.3f, 1.f));
  auto& slider = sliderRect.GetGameObject().AddComponent<eng::Slider>();
  slider.SetFillRect(&fill);
  slider.SetInteractable(false);

  eng::RectTransform& textRect = eng::RectTransform::Create("LoadingText", &canvasRect);
  textRect.SetSizeDelta({400.f, 80.f});
  textRect.SetAnchoredPosition({0.f, -620.f});
  auto& text = textRect.GetGameObject().AddComponent<eng::Text>();
  text.SetText("0%");
  // The canvas stays hidden until StartRoutine has finished the clock phase and switches it on.
  canvasObject.SetActive(false);

  eng::GameObject& splash = eng::GameObject::Create("SplashScene");
  splash.AddComponent<RootScene>();
  auto& component = splash.AddComponent<SplashScene>();
  component.defaultCanvas = &canvasObject;
  component.loadingSlider = &slider;
  component.loadingText = &text;
}

void SplashScene::Awake() {
  eng::Engine& engine = eng::Engine::Get();
  // Half resolution on small devices (an unknown memory size keeps the resolution).
  const int memory = eng::Device::SystemMemoryMB();
  if (memory > 0 && memory < LOW_MEMORY_MB) engine.SetResolution(engine.ScreenWidth() / 2, engine.ScreenHeight() / 2);
  // Number and date texts never depend on the device's language.
  std::locale::global(std::locale::classic());
  engine.SetTargetFrameRate(60);
  // The scaled delays in StartRoutine would never end if an earlier scene had left the time scale
  // at 0.
  engine.SetTimeScale(1.0);
}

void SplashScene::Start() {
  Startup().complete = false;
  Startup().failed = false;
  Startup().failure.clear();
  // Nobody awaits the routine, so it has to log or record its failures itself.
  StartRoutine().Forget();
}

// ---- The bar ------------------------------------------------------------------------------------

void SplashScene::Update() {
  if (barRunning_) StepBar(eng::Time::DeltaTime());
}

// The speed is eight times the remaining distance per second, but at least 0.5, so the bar slows
// down near its target without crawling. From 0 to 0.1 with a frame of 0.02 s the step is max(0.8,
// 0.5) * 0.02 = 0.016. Clamping to the target prevents overshoot in both directions, and a rest of
// 0.001 or less is closed in one jump.
void SplashScene::StepBar(double deltaTime) {
  const float diff = std::fabs(targetProgress - currentProgress);
  if (diff > 0.001f) {
    const float step = std::max(diff * 8.f, 0.5f) * static_cast<float>(deltaTime);
    if (currentProgress < targetProgress)
      currentProgress = std::min(currentProgress + step, targetProgress);
    else
      currentProgress = std::max(currentProgress - step, targetProgress);
    ShowBar();
  } else if (currentProgress != targetProgress) {
    currentProgress = targetProgress;
    ShowBar();
  }
}

void SplashScene::ShowBar() {
  if (auto* text = loadingText.TryGet()) text->SetText(eng::FormatComposite("{0:F0}%", currentProgress * 100.f));
  if (auto* slider = loadingSlider.TryGet()) slider->SetValue(currentProgress);
}

// Only waits, while Update does the moving. After BAR_WAIT_SECONDS of summed frame time the bar is
// set to its target anyway, so a slow animation cannot hold up the reveal.
eng::Task<void> SplashScene::WaitBarEnd() {
  double waited = 0;
  while (std::fabs(currentProgress - targetProgress) > 0.0001f && waited < BAR_WAIT_SECONDS) {
    co_await eng::NextFrame();
    waited += eng::Time::DeltaTime();
  }
  currentProgress = targetProgress;
  ShowBar();
}

// ---- The start routine --------------------------------------------------------------------------

eng::Task<void> SplashScene::StartRoutine() {
  try {
    targetProgress = 0.f;
    currentProgress = 0.f;
    barRunning_ = true;

    eng::Log::Info("[SplashScene] Phase: device and sound (0.00 - 0.05)");
    SoundManager* sound = SoundManager::Instance();
    sound->Init();
    sound->PlayBgm("bgm_main", 0.f, true);
    // The haptics switch follows the player's vibration setting ("vibe_on", default on).
    eng::Engine::Get().Service<eng::Haptics>().SetEnabled(LocalPreferences::Get().GetInt("vibe_on", 1) == 1);

    co_await eng::NextFrame();
    targetProgress = 0.05f;

    eng::Log::Info("[SplashScene] Phase: notifications and clock (0.05 - 0.10)");
    InitializeNotifications();

    TimeSystem::GetGoogleTime();
    const double clockStart = Realtime();
    // The limit is measured in real time from the request. When it passes without an answer, the
    // start-up continues with the clock not yet initialised.
    auto clockReady = [clockStart] { return TimeSystem::IsInit() || Realtime() - clockStart > CLOCK_WAIT_SECONDS; };
    co_await eng::WaitUntil(clockReady);

    targetProgress = 0.10f;
    co_await eng::Delay(0.35, eng::TimeKind::Scaled);
    if (auto* canvas = defaultCanvas.TryGet()) canvas->SetActive(true);
  } catch (const eng::OperationCanceled&) {
    // Cancellation is rethrown ahead of the general handler here and in the later phases.
    // Otherwise it would be logged as a failure and the next phase would start on a cancelled
    // routine.
    throw;
  } catch (...) {
    eng::LogFailure("Critical error in splash screen initialization: ");
    co_return;
  }

  try {
    // A failure in the managers or the plugins is logged and the next phase still runs. Only a
    // failure of the data phase is recorded as a failed start-up.
    co_await InitializeManagers(0.10f, 0.25f);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("Failed to initialize managers: ");
  }
  try {
    co_await InitializePlugins(0.25f, 0.35f);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("Failed to initialize plugins: ");
  }
  std::string failure;
  try {
    co_await InitializeData(0.35f, 1.0f);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    eng::Log::Error("Failed to initialize data: {}", e.what());
    failure = e.what();
  }
  if (!failure.empty()) {
    // The game cannot go on without its data: say so on the splash instead of hanging there.
    Startup().failed = true;
    Startup().failure = failure;
    // The popup layer may be missing or without a canvas if InitializeManagers failed. The failure
    // can then still be read through StartupFailure.
    if (auto* layer = PopupManager::GetInstance(); layer && layer->GetPopupCanvas())
      layer->ShowAlert("The game could not start: " + failure, {}, true);
  }
}

void SplashScene::InitializeNotifications() {
  sdk::ILocalNotifications& push = sdk::Notifications::Current();
  push.Initialize();
  eng::Preferences& prefs = LocalPreferences::Get();
  // The pictures are copied once and the preference remembers it, whereas the notification package
  // is initialised on every start. The flag is written after both copies, so an exception in
  // either leaves them to be tried again next time.
  if (prefs.GetInt("is_copied_push_image", 0) != 1) {
    push.CopyPictureFromStreamingAssets("Push_Event_EggDrop.jpg");
    push.CopyPictureFromStreamingAssets("Push_Event_TreasureHunter.jpg");
    prefs.SetInt("is_copied_push_image", 1);
  }
}

eng::Task<void> SplashScene::InitializeManagers(float s, float e) {
  const float d = e - s;
  eng::Log::Info("[SplashScene] Phase: managers ({:.2f} - {:.2f})", s, e);
  targetProgress = s;
  PopupManager* layer = PopupManager::Instance();
  co_await layer->Init();
  // Connected only after the layer's Init has completed, and before the data phase, whose services
  // open their popups through this link.
  GameLinks::ConnectPopupLayer();
  targetProgress = s + 0.33f * d;
  co_await AtlasManager::Instance()->Init();
  targetProgress = s + 0.66f * d;
  EtcManager::Instance()->Init();
  targetProgress = e;
}

eng::Task<void> SplashScene::InitializePlugins(float s, float e) {
  const float d = e - s;
  eng::Log::Info("[SplashScene] Phase: plugins ({:.2f} - {:.2f})", s, e);
  targetProgress = s;
  const double start = Realtime();
  try {
    eng::Task<sdk::DependencyStatus> check = sdk::CloudDependencies::Current().CheckAndFixDependenciesAsync();
    // The task is captured by copy, and the copy sees the same completion as the local one.
    // Whichever comes first, the answer or the time limit, ends the wait.
    std::function<bool()> answered = [check, start] {
      return check.IsCompleted() || Realtime() - start > CLOUD_WAIT_SECONDS;
    };
    co_await eng::WaitUntil(std::move(answered));
    if (check.IsCompleted()) {
      targetProgress = s + 0.5f * d;
      // Reading the result of a faulted check raises its failure, which goes to the handler below
      // and so skips the backend's start.
      if (check.IsFaulted()) check.Result();  // the check's own failure
      if (Startup().cloudBackendStarter)
        Startup().cloudBackendStarter();
      else
        eng::Log::Info("[SplashScene] The cloud backend is not part of this build; it is not started.");
      targetProgress = e;
    } else {
      // Nobody waits for the late answer.
      std::weak_ptr<eng::detail::TaskState<sdk::DependencyStatus>> weak = check.State();
      // The callback holds the task's state weakly, since a strong pointer stored among the
      // state's own callbacks would keep the state alive through itself.
      check.OnCompleted([weak] {
        if (auto state = weak.lock()) state->observed = true;
      });
      eng::Log::Warning("[SplashScene] The cloud backend's initialisation timed out after {} s; it is not started.",
                        CLOUD_WAIT_SECONDS);
      targetProgress = e;
    }
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& ex) {
    eng::Log::Error("[SplashScene] The cloud backend's initialisation failed: {}", ex.what());
    targetProgress = e;
  }
}

// Must run before the loader's Initialize. An absent or empty setting leaves the loader's
// configuration as it is. Otherwise a folder is taken directly, "data/GameData.bytes" gives
// "data", and a bare "GameData.bytes" gives the current folder. Any other value throws, which ends
// the data phase with that message.
void SplashScene::ConfigureDataFile() {
  const auto& settings = eng::Environment::Get().GetSettings();
  if (!settings.Has("data.game_data")) return;
  const std::string setting = settings.GetString("data.game_data");
  if (setting.empty()) return;
  const std::filesystem::path path(setting);
  std::error_code ec;
  std::filesystem::path folder;
  // A path that cannot be examined counts as no folder and is then judged by its file name alone;
  // whether the file exists is not checked here.
  if (std::filesystem::is_directory(path, ec))
    folder = path;
  else if (path.filename() == "GameData.bytes")
    folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  else
    throw eng::DataFileError(
        "the setting data.game_data must name a file called GameData.bytes or the folder that "
        "holds one, not '" +
        setting + "'");
  eng::DataFileLoader::Get().Configure({std::vector<std::filesystem::path>{folder}, std::nullopt});
}

void SplashScene::InitializeSocial() {
  sdk::ISocialSdk& social = sdk::Social::Current();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  social.Init(
      [] {
        // The SDK is fetched again because this runs later, and it is activated only if the
        // initialisation succeeded.
        sdk::ISocialSdk& sdkNow = sdk::Social::Current();
        if (sdkNow.IsInitialized()) sdkNow.ActivateApp();
      },
      [](bool isGameShown) {
        // The game stands still while the SDK covers it. Afterwards the player's own game speed
        // returns, or 1.0 if no player record is loaded yet, since this can be called before
        // GameRoot::Init.
        if (!isGameShown) {
          eng::Time::SetTimeScale(0.0);
          return;
        }
        GameRoot* root = GameRoot::GetInstance();
        eng::Time::SetTimeScale(root && root->IsInit() ? GameRoot::UDS().GetGameSpeed() : 1.0);
      });
}

void SplashScene::InitializeAds() { StartAds(); }

// With s = 0.35 and e = 1.0 the targets are 0.74 after the tables, 0.805 after the root services,
// 0.8375 after the bots and 0.9025 before the scene load. TableTarget and SceneLoadTarget work
// from fixed bounds, so other arguments would make the bar jump.
eng::Task<void> SplashScene::InitializeData(float s, float e) {
  const float d = e - s;
  eng::Log::Info("[SplashScene] Phase: data ({:.2f} - {:.2f})", s, e);
  targetProgress = s;
  ConfigureDataFile();
  eng::Task<void> loader = eng::DataFileLoader::Get().Initialize();
  co_await loader;
  co_await eng::NextFrame();

  // The report may outlive the component, so it holds a reference that it checks instead of a
  // plain pointer.
  eng::Ref<SplashScene> self(this);
  GameData::TableLoader::Progress report = [self](int n, int p) {
    if (auto* splash = self.TryGet()) splash->targetProgress = TableTarget(n, p);
  };
  co_await GameData::TableLoader::LoadAllTables(std::move(report));
  targetProgress = s + 0.6f * d;
  co_await eng::NextFrame();

  GameRoot::Instance()->Init();
  co_await eng::NextFrame();
  targetProgress = s + 0.7f * d;

  // The bot roster is not essential: its failure is logged here and does not reach StartRoutine,
  // where it would count as a failed start-up.
  try {
    co_await BotsInitialize();
    co_await BotsOnGameResume();
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (const std::exception& ex) {
    eng::Log::Error("[SplashScene] Failed to initialize bot system or process offline attacks: {}", ex.what());
  }
  targetProgress = s + 0.75f * d;

  InitializeSocial();
  InitializeAds();
  co_await eng::NextFrame();

  const float l = s + 0.85f * d;
  targetProgress = l;
  std::shared_ptr<eng::AsyncOperation> load = eng::Engine::Get().LoadSceneAsync(STAGE_SCENE);
  // Without this the stage would replace the splash as soon as it is loaded, before the bar is
  // full and the curtain closed.
  load->SetAllowSceneActivation(false);
  while (load->Progress() < 0.9f && !load->IsDone()) {
    targetProgress = SceneLoadTarget(load->Progress());
    co_await eng::NextFrame();
  }

  // The limit starts after the scene load, so the SDK has had all of that time as well before this
  // last second begins.
  const double socialStart = Realtime();
  auto socialReady = [socialStart] {
    return sdk::Social::Current().IsInitialized() || Realtime() - socialStart > SOCIAL_WAIT_SECONDS;
  };
  co_await eng::WaitUntil(socialReady);
  if (!sdk::Social::Current().IsInitialized())
    eng::Log::Warning(
        "[SplashScene] The social network SDK's initialisation timed out after {} s; it goes on in the "
        "background.",
        SOCIAL_WAIT_SECONDS);

  targetProgress = e;
  co_await WaitBarEnd();
  co_await eng::Delay(0.3, eng::TimeKind::Scaled);
  // The reveal outlives this scene: it is not bound to the splash.
  co_await RevealStage(load);
}

// Static and sharing ownership of the load, so it uses nothing of the splash component, which goes
// away with its scene when the stage is activated.
eng::Task<void> SplashScene::RevealStage(std::shared_ptr<eng::AsyncOperation> load) {
  PopupManager* layer = PopupManager::Instance();
  co_await layer->ShowTransitionAsync("", 0.f, 0);
  // Released only once the curtain has closed, so the change of scene happens out of sight. The
  // start-up counts as complete after both the curtain has opened and the activation has finished.
  load->SetAllowSceneActivation(true);
  eng::Task<void> activation = load->Completion();
  co_await layer->HideTransitionAsync();
  co_await activation;
  Startup().complete = true;
  eng::Log::Info("[SplashScene] Start-up complete: {}", STAGE_SCENE);
}
