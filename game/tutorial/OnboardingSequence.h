#pragma once
// The onboarding's state as the stage, the dice and the Lucky slot read it, and the notifications
// they send it. Until the onboarding script runs here, the onboarding is never active, forces no
// dice or slot symbols and only counts the notifications; tests set its state. The state belongs to the running engine
// (a new engine starts with an inactive onboarding).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <utility>

namespace eng {
class Camera;
class Engine;
}  // namespace eng

class OnboardingSequence {
 public:
  // The onboarding's state, owned by the engine.
  struct State {
    explicit State(eng::Engine&) {}
    bool isActive = false;
    bool isWaitingForUserAction = false;
    bool isDrillAttackPaused = false;
    int fixedDice1 = 0;
    int fixedDice2 = 0;
    // The slot symbol IDs (reels 1 to 3) forced by the current step; -1 means not fixed.
    std::array<int, 3> fixedSlotValues{-1, -1, -1};
    bool drillAttackCompleted = false;
    // The camera views' saved state (in memory only; OnboardingCameraView).
    eng::Ref<eng::Camera> mainCamera;
    eng::Vector3 cachedCameraPosition{0.f};
    eng::Quaternion cachedCameraRotation{0.f, 0.f, 0.f, 0.f};
    float cachedCameraFov = 0.f;
    float cachedCameraOrthographicSize = 0.f;
    bool cachedCameraOrthographic = false;
    // Calls received.
    int consumeDiceValuesCalls = 0;
    int nextCalls = 0;
    int drillAttackCompleteCalls = 0;
    int startCalls = 0;
    int sceneReturnedCalls = 0;
  };

  // True while the onboarding script runs.
  static bool IsActive();
  // True while the current step waits for the player.
  static bool IsWaitingForUserAction();
  // The onboarding holds the drill attack of the current roll.
  static bool IsDrillAttackPaused();
  // The faces (die 1, die 2) forced by the current step; 0 means not fixed.
  static std::pair<int, int> GetFixedDiceValues();
  // A forced pair serves one roll: both faces back to 0.
  static void ConsumeDiceValues();
  // The virtual symbol IDs (reel 1 first) the current step fixes for the next Lucky slot result;
  // -1 means not fixed.
  static std::array<int, 3> GetFixedSlotValues();
  // A fixed triple serves one spin: all three back to -1.
  static void ConsumeSlotValues();
  // Advances the onboarding when it runs and waits for the player; otherwise logs a warning.
  static void Next();
  // Sets the flag that ends an onboarding action waiting for the drill attack.
  static void NotifyDrillAttackComplete();
  // Starts the onboarding script. No script ships yet: logs that no steps were found and stays
  // idle (never active).
  static void Start();
  // The stage scene is back: a running onboarding's waiting step resumes (only counted here).
  static void NotifySceneReturned();
  // Abandons the sequence.
  static void Stop();
  // The share of the script done; 1 without a script.
  static float GetProgress();

  // The running engine's onboarding state.
  static State& GetState();
};
