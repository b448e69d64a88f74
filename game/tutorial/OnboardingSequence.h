#pragma once
// The onboarding's driver: the scripted start of the game for a new player. It loads the script
// (the tutorial data file's onboardingSequence), runs its actions one after another and stops
// where the player has to roll (WaitForUserAction) until Next. After every action it writes its
// position into the save record, so a restart resumes there. While it runs it hands forced dice
// faces and slot symbols to the next roll and slot, and can hold the stage's drill. The stage,
// the dice, the slot and the raid scenes report back through the notifications below.
//
// One sequence per engine: its state lives in the engine's service (State) and survives scene
// loads. Main thread only; the only guard is isExecuting (one step loop at a time).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/tutorial/IDestroyedGroundCounter.h"
#include "game/tutorial/OnboardingAction.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace eng {
class Camera;
class Engine;
}  // namespace eng

class OnboardingSequence {
 public:
  struct State {
    explicit State(eng::Engine&) {}
    bool isActive = false;
    int currentStepIndex = 0;
    // The script loaded by the last start (none before).
    std::optional<std::vector<OnboardingAction>> steps;
    bool isExecuting = false;
    bool isWaitingForUserAction = false;
    int fixedDice1 = 0;
    int fixedDice2 = 0;
    // The slot symbol IDs (reels 1 to 3) forced for the next Lucky slot; -1 means not fixed.
    std::array<int, 3> fixedSlotValues{-1, -1, -1};
    bool isDrillAttackPaused = false;
    bool drillAttackCompleted = false;
    bool isWaitingForSceneReturn = false;
    bool hasSceneReturned = false;
    int blockDestroyStartCount = 0;
    // The camera views' saved state (in memory only).
    eng::Ref<eng::Camera> mainCamera;
    eng::Vector3 cachedCameraPosition{0.f};
    eng::Quaternion cachedCameraRotation{0.f, 0.f, 0.f, 0.f};
    float cachedCameraFov = 0.f;
    float cachedCameraOrthographicSize = 0.f;
    bool cachedCameraOrthographic = false;
    // The stage's destroyed-block count, when the stage scene registered one.
    eng::Ref<eng::Object> groundCounter;
  };

  // Starts (or resumes) the sequence; fire-and-forget.
  static void Start();
  // Ends a wait for the player; fire-and-forget (refused, with a warning, unless waiting).
  static void Next();
  // Abandons the sequence (saved index -1, saved with the file).
  static void Stop();

  static bool IsActive();
  static bool IsWaitingForUserAction();
  static bool IsDrillAttackPaused();
  // The current index over the number of actions; 1 without a script.
  static float GetProgress();
  // The faces (die 1, die 2) forced for the next roll; 0 means not fixed.
  static std::pair<int, int> GetFixedDiceValues();
  static void ConsumeDiceValues();
  static std::array<int, 3> GetFixedSlotValues();
  static void ConsumeSlotValues();

  // The stage has finished a roll's drill attack.
  static void NotifyDrillAttackComplete();
  // A stage or raid scene has started.
  static void NotifySceneReturned();

  // The stage registers its ground (an engine object implementing the interface; held weakly).
  static void SetGroundCounter(IDestroyedGroundCounter* counter);
  // The destroyed blocks of the stage's ground, or none outside the stage scene.
  static std::optional<int> GetDestroyedGroundCount();

  // The running engine's onboarding state.
  static State& GetState();

 private:
  friend class OnboardingActions;
  static eng::Task<void> StartAsync();
  static eng::Task<void> NextAsync();
  static eng::Task<void> ExecuteCurrentStepAndPause();
  static void SaveProgress();
  static void Complete();
  static void CompleteWithoutSave();
  // Idle: not active, index 0, not waiting, forced values and flags reset.
  static void ResetToIdle(State& s);
  static void ResumeAfterSceneChange();
  static void ResumeTutorialUI();
  static void ShowNearestTutorial(const char* foundLog, const char* noneLog);
};
