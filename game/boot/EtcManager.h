#pragma once
// Ties the game to the life of the application: the 30 s autosave (the record is copied on the
// main thread and written on a worker), the synchronous saves when the application goes to the
// background and when it is asked to quit, pause listeners, the heartbeat event, the bot system's
// pause and resume, the game's own local notifications (scheduled on pause, all cancelled on
// resume) and the device's back key (one press per 750 ms of unscaled time).
#include "engine/core/Task.h"
#include "game/core/Singleton.h"

#include <functional>
#include <utility>
#include <vector>

class EtcManager : public Singleton<EtcManager> {
 public:
  using PauseListener = std::function<void(bool paused)>;

  static constexpr double AUTO_SAVE_INTERVAL = 30.0;
  static constexpr double BACK_KEY_DELAY_SECONDS = 0.75;
  static constexpr double HEARTBEAT_MIN_SECONDS = 10.0;
  static constexpr int NO_SHIELD_STAR_COUNT = 20;
  static constexpr double NO_SHIELD_DELAY_SECONDS = 5.0;

  // Registers the quit hook and starts the autosave interval.
  void Init();
  bool IsInitialized() const { return quitHookId_ != 0; }

  // Pause listeners hear true on pause and false on resume. SetOnPause returns the id that
  // RemoveOnPause takes.
  int SetOnPause(PauseListener action);
  void RemoveOnPause(int id);

  // The bot system's pause and resume steps (offline raids). Unset, the bot roster's own
  // OnGamePause and OnGameResume run, once the roster offers them.
  std::function<eng::Task<void>()> BotPauseStep;
  std::function<eng::Task<void>()> BotResumeStep;

  // Moves the application to the background (8 frames later); the pause handling follows.
  static void QuitAndroid();

  // Diagnostics.
  bool IsSaving() const { return isSaving; }
  bool IsWaitBackKeyDelay() const { return isWaitBackKeyDelay; }
  double LastSaveTime() const { return lastSaveTime; }
  double LogStageTime() const { return logStageTime; }
  // The pause or resume routine in progress (or the last one).
  const eng::Task<void>& PauseRoutine() const { return pauseRoutine_; }
  // Whether the save of the quit request failed (the program then exits with a failure).
  bool FinalSaveFailed() const { return finalSaveFailed_; }

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnSingletonDestroy() override;

 private:
  eng::Task<void> UpdateAsync(double deltaTime, bool backPressed);
  eng::Task<void> AutoSaveAsync();
  // False when the save failed (logged); true when it was written or had nothing to write.
  bool SaveSync();
  eng::Task<void> OnPauseAsync(bool paused);
  void Heartbeat();
  void ScheduleNotifications();
  void HandleBackKey();
  eng::Task<void> BackKeyDelayAsync();
  bool OnWantsToQuit();
  static eng::Task<void> QuitAndroidAsync();

  std::vector<std::pair<int, PauseListener>> OnPauseEvent;
  bool isWaitBackKeyDelay = false;
  bool isSaving = false;
  double lastSaveTime = 0;
  double logStageTime = 0;
  int quitHookId_ = 0;
  bool finalSaveFailed_ = false;
  int nextListenerId_ = 1;
  eng::Task<void> pauseRoutine_;
};
