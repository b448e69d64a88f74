#pragma once
// The first scene's behaviour: runs the whole start-up behind the splash progress bar. Device
// settings when it wakes up; then, in order, the sound and the main music, the haptics switch,
// the notification package and its pictures, the game clock (awaited at most 1 s), the managers
// (popup layer, atlases, lifecycle service), the cloud backend (its dependency check awaited at
// most 1 s), and the data phase: tables, the player's save record, the bot roster, the social
// network, the ad service, and "1_MainScene" loaded with its activation held until the bar is
// full, then revealed behind the cloud curtain. Each phase guards its own failure.
//
// A failure of the data phase leaves the game on the splash with an alert that names it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class AsyncOperation;
class GameObject;
class Scene;
class Slider;
class Text;
}  // namespace eng

class SplashScene : public eng::Component {
 public:
  static constexpr const char* STAGE_SCENE = "1_MainScene";
  static constexpr int LOW_MEMORY_MB = 2048;
  static constexpr double CLOCK_WAIT_SECONDS = 1.0;
  static constexpr double CLOUD_WAIT_SECONDS = 1.0;
  static constexpr double SOCIAL_WAIT_SECONDS = 1.0;
  static constexpr double BAR_WAIT_SECONDS = 2.0;

  eng::Ref<eng::GameObject> defaultCanvas;
  eng::Ref<eng::Slider> loadingSlider;
  eng::Ref<eng::Text> loadingText;
  float targetProgress = 0.f;
  float currentProgress = 0.f;

  void UpdateProgress(float progress) { targetProgress = progress; }
  // One step of the bar animation (the frame loop calls it every frame).
  void StepBar(double deltaTime);

  // The bar targets of the data phase (s = 0.35, e = 1.0): after the table report (n, p), and for
  // the stage scene's load progress.
  static float TableTarget(int n, int p);
  static float SceneLoadTarget(float loadProgress);

  // Progress of the start-up, for the program and for tests.
  static bool IsStartupComplete();
  // The data phase failed: the game stays on the splash.
  static bool HasStartupFailed();
  static const std::string& StartupFailure();
  // Back to "not started" (a new first scene).
  static void ResetStartupState();
  // Starts the cloud backend once its dependency check answered in time (set by the cloud
  // backend's service; unset, the start is skipped).
  static void SetCloudBackendStarter(std::function<void()> starter);

  // The first scene: a camera, the splash canvas with its bar, and this component.
  static void Build(eng::Scene& scene);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Task<void> StartRoutine();
  eng::Task<void> InitializeManagers(float s, float e);
  eng::Task<void> InitializePlugins(float s, float e);
  eng::Task<void> InitializeData(float s, float e);
  eng::Task<void> WaitBarEnd();
  void InitializeNotifications();
  void InitializeSocial();
  void InitializeAds();
  void ShowBar();
  static void ConfigureDataFile();
  static eng::Task<void> RevealStage(std::shared_ptr<eng::AsyncOperation> load);

  bool barRunning_ = false;
};
