#pragma once
// The stage scene's manager: the stage's game state, the references to the drill, the HUD and
// the damage-number template, and the roll loop from the player's request to the next Idle; also
// the stage start (the preparation that opens the roll loop) and the stage clear (celebration,
// clear rewards, card packs, the advance to the next stage and the reload of the scene).
//
// A roll is requested by the roll button or the HUD (HandleDiceRollAsync): checked, counted and
// run as one entry of the action queue (HandleDiceRollInternalAsync), which pays, throws, turns
// the result into drill jumps or a Lucky slot wait, collects and returns to Idle. The queued roll
// never hangs: the dice must report within DICE_REPORT_SECONDS of the throw and the drill within
// DRILL_REPORT_SECONDS plus DRILL_REPORT_SECONDS_PER_JUMP per jump; a roll that fails or times out
// returns the state to Idle (never over End) and tells the onboarding the attack ended.
//
// The scene's dice, ground, backgrounds, pool, drop and slot managers are found among the scene's
// components by what they implement (IStageDice, IStageGround, IStageBackgrounds, IInstancePool,
// IDropCollector, ILuckySlot); while one is missing each step that needs it is skipped with a
// warning.
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/core/E_DiceEvent.h"
#include "game/core/SceneSingleton.h"
#include "game/stage/E_GameState.h"

#include <utility>
#include <vector>

namespace eng {
class Component;
class GameObject;
}  // namespace eng

class IDropCollector;
class IInstancePool;
class ILuckySlot;
class IStageBackgrounds;
class IStageDice;
class IStageDrill;
class IStageGround;
class IStageHud;
class RewardPopup;
enum class E_ItemType;

class StageManager : public SceneSingleton<StageManager> {
 public:
  static constexpr const char* SCENE_NAME = "1_MainScene";
  static constexpr int TARGET_FRAME_RATE = 60;
  static constexpr int ANALYTICS_MAX_STAR_COUNT = 20;
  static constexpr double DICE_REPORT_SECONDS = 20.0;
  static constexpr double DRILL_REPORT_SECONDS = 10.0;
  static constexpr double DRILL_REPORT_SECONDS_PER_JUMP = 1.0;
  static constexpr double ONBOARDING_PAUSE_SECONDS = 10.0;
  static constexpr const char* CLEAR_POPUP_KEY = "PopupReward_Clear";
  static constexpr const char* GOLD_RUSH_POPUP_KEY = "PopupReward_GoldRush";

  using DiceResult = std::pair<int, E_DiceEvent>;

  // The damage-number template hits show their numbers from (none until the drill shows them).
  eng::Ref<eng::GameObject> dmg;
  // The stage's drill (a component implementing IStageDrill); found in the scene when unset.
  eng::Ref<eng::Component> drill;
  // The stage HUD (a component implementing IStageHud).
  eng::Ref<eng::Component> ui;
  E_GameState gameState = E_GameState::None;

  // ---- The roll loop
  // The roll request: checks, counts, queues the roll and completes when it has run (or at once
  // when refused). Never fails to its caller.
  eng::Task<void> HandleDiceRollAsync();
  // The queued roll: pays, throws, processes the result.
  eng::Task<void> HandleDiceRollInternalAsync(int diceMultiplier);
  // Throws the dice; completes with (sum, event).
  eng::Task<DiceResult> RollDiceAsync();
  eng::Task<void> ProcessDiceResultAsync(int sum, E_DiceEvent diceEvent);
  // Lets the drill jump `distance` times; completes when the drill reports completion.
  eng::Task<void> DrillJumpAsync(int distance);
  // Completes when the state is Idle again after a Lucky roll.
  eng::Task<void> WaitForSlotMachineAsync();
  void OnLuckySlotShow();
  void OnLuckySlotRun();

  // Sets the state; leaving Processing for Idle first stores the top block's HP.
  void SetState(E_GameState newState);
  E_GameState GetState() const { return gameState; }
  IStageDrill* GetDrill() const;
  float GetDrillY() const;
  IStageHud* GetUI() const;
  eng::GameObject* GetDamageNumber() const { return dmg.TryGet(); }

  // ---- Stage start and clear
  // Analytics of a new stage, stage-start balancing, backgrounds, light, ground, dice, drill.
  eng::Task<void> PrepareGame();
  // The stage design's light ("S{n}_Light") from the scene's pool; never fails to its caller.
  eng::Task<void> LoadStageLightAsync();
  // The stage clear (once): celebration, rewards, card packs, advance, reload.
  void EndGame();
  eng::Task<void> PlayClearSequenceAsync();
  void AdvanceToNextStage();
  void SendLogBeforeAdvence();
  // The gold-rush reward popup, run in the reloaded scene.
  static eng::Task<void> ShowGoldRushRewardPopupAfterTransition();

  // The scene's parts (none when missing).
  static IStageDice* FindDice();
  static IStageGround* FindGround();
  static IStageBackgrounds* FindBackgrounds();
  static IInstancePool* FindPool();
  static IDropCollector* FindDrops();
  static ILuckySlot* FindLuckySlot();

 protected:
  void Start() override;

 private:
  eng::Task<void> StartFlow();
  eng::Task<void> RunRollAsync(int diceMultiplier);
  eng::Task<void> WaitForSlotCompleteAsync(eng::CompletionSource<void> source);
  eng::Task<void> EndGameAsync();
  eng::Task<void> ShowClearRewardsAsync();
  eng::GameObject* DrillObject() const;

  // One clear's transient values.
  eng::Ref<RewardPopup> popup;
  bool isPopupClosed = false;
  std::vector<E_ItemType> cardPackList;
  bool shouldShowGoldRushReward = false;
};
