#pragma once
// The Lucky slot's scene manager: it owns the stage scene's three-reel slot machine. A Lucky roll
// shows the machine (ShowLuckySlot), then runs it (RunLuckySlot): the manager decides the three
// virtual symbol IDs, forces them onto the middle row and spins. When the reels have stopped it
// reads the middle row, turns it into slot events and pays them one at a time (dice, coins,
// shields with the extra ones as dice, event items fly to the HUD; three of a kind shows the
// all-match popup first; a raid symbol starts the attack or steal scene). After the last event it
// hides the machine and sets the stage back to Idle, which ends the waiting roll.
//
// The symbol decision: while the onboarding runs, its fixed triple when all three are set
// (consumed at once), else a random outcome (SlotOutcome) from the engine's global random source;
// otherwise the testers' fixed triple when all three are set (kept for later spins), else a random
// outcome.
//
// One run is bounded by LUCKY_SLOT_TIME_LIMIT seconds of scaled time from RunLuckySlot: past that
// the machine's routines are stopped, an open all-match popup is closed unpaid, the queued events
// are dropped and the machine hides. A raid's curtain ends the bound. Every continuation of a run
// (a flight's end, the popup's close, the raid curtain) does nothing once its run has ended or the
// manager is gone.
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/core/SceneSingleton.h"
#include "game/slot/SlotOutcome.h"
#include "game/slot/SlotPayout.h"
#include "game/slot/SlotRandomGenerator.h"
#include "game/stage/ILuckySlot.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
class RectTransform;
}  // namespace eng
namespace Kestrom {
class SlotController;
}
class AllMatchPopup;

class SlotManager : public SceneSingleton<SlotManager>, public ILuckySlot {
 public:
  static constexpr const char* NAME = "SlotManager";
  static constexpr const char* CONTAINER_NAME = "LuckySlotContainer";
  static constexpr const char* MACHINE_NAME = "LuckySlot";
  // The machine in its frame fills about the view's width above the HUD's buttons.
  static constexpr float MACHINE_SCALE = 0.85f;
  static constexpr float MACHINE_VIEW_Y = 0.64f;
  static constexpr float TILE_SCALE = 2.8f;
  static constexpr float REEL_SPACING = 3.3f;
  static constexpr int MAX_PARTICLE_COUNT = SlotPayout::MAX_PARTICLE_COUNT;
  static constexpr int MAX_OVERFLOW_DICE_PARTICLES = SlotPayout::MAX_OVERFLOW_DICE_PARTICLES;
  static constexpr float DIMMED_FADE_DURATION = 0.8f;
  static constexpr double LUCKY_SLOT_TIME_LIMIT = 30.0;
  static constexpr const char* EFFECT_3D_PARTICLE = "Fx_ItemMerge_ingame";
  static constexpr const char* EFFECT_2D_PARTICLE = "Fx_ItemMerge";
  static constexpr const char* ICON_SHIELD = "ShieldForParticle";
  static constexpr const char* ICON_DICE = "DiceForParticle";
  static constexpr const char* ICON_COIN = "CoinForParticle";
  static constexpr const char* SCENE_ATTACK = "2_UserAttackScene";
  static constexpr const char* SCENE_STEAL = "3_UserStealScene";
  static constexpr const char* TRANSITION_ATTACK = "Transition_Title_Attack";
  static constexpr const char* TRANSITION_STEAL = "Transition_Title_Steal";
  static constexpr const char* SFX_SPIN = "sfx_slotmachine_spin";
  static constexpr const char* SFX_SELECT = "sfx_slotmachine_select";
  static constexpr const char* HAPTIC_MOVEMENT = "SlotMachine/slotreelmovement";
  static constexpr const char* HAPTIC_STOP = "SlotMachine/slotreelstop";
  static constexpr float HAPTIC_MOVEMENT_INTENSITY = 0.025f;
  static constexpr float HAPTIC_STOP_INTENSITY = 0.5f;
  static constexpr int SYMBOLS_PER_PULSE = 3;
  // Shields paid by the slot fly to the stage HUD's shield row; on another HUD, to its object of
  // this name.
  static constexpr const char* SHIELD_CONTAINER_NAME = "ShieldContainer";

  using SlotEvent = SlotPayout::SlotEvent;

  // ---- Scene settings
  // The dimming sprite behind the machine (the dice manager's backdrop).
  eng::Ref<eng::GameObject> dimmed;
  // The machine's container, with an animator ("Show" on activation, "Hide" ends inactive).
  eng::Ref<eng::GameObject> luckySlotContainer;
  eng::Ref<Kestrom::SlotController> luckySlot;

  // ---- Working state
  // Slot events of the current result still to be paid.
  std::deque<SlotEvent> slotEventQueue;
  // The event keys whose symbols are on the machine's reels now.
  std::set<std::string> activeEventIDs;
  eng::Ref<eng::SpriteRenderer> dimmedRenderer;
  eng::Ref<eng::Animator> slotContainerAnimator;
  // Reels (by index, left to right) whose main rotation has started and that have not stopped.
  std::set<int> spinningReels;
  // Listener ids of the handlers subscribed to each reel, kept to unsubscribe them.
  std::map<int, int> reelStopHandlers, reelStartHandlers, reelSymbolChangeHandlers;
  // Symbol changes since the last movement pulse, per reel.
  std::map<int, int> reelSymbolChangeCounters;

  // ---- Called by the stage
  void ShowLuckySlot() override;
  void RunLuckySlot() override;

  // ---- Event symbols
  void EnableEventSymbols(const std::string& eventKey, bool addToAllReels);
  void DisableEventSymbols(const std::string& eventID);
  const std::set<std::string>& GetActiveEvents() const { return activeEventIDs; }
  bool IsEventActive(const std::string& eventID) const { return activeEventIDs.count(eventID) != 0; }
  // The distinct non-empty event keys of the symbol table, in order of first appearance.
  std::vector<std::string> GetAvailableEventIDs() const;

  // ---- Handlers (subscribed to the controller and its reels at start)
  void OnSlotControllerInitialized();
  void OnSlotMachineStart();
  void OnSlotMachineEnd();
  void StartReelHaptic(int reel);
  void OnSymbolChange(int reel);
  void OnReelStop(int reel);
  void StopReelHaptic(int reel);

  // ---- Paying
  // The middle row as slot events, in the order their rows were first met.
  std::vector<SlotEvent> BuildSymbolMap();
  static long long GetActualRewardAmount(E_SlotEventType eventType, int multiplier) {
    return SlotPayout::GetActualRewardAmount(eventType, multiplier);
  }
  void GiveSlotReward(E_SlotEventType eventType, long long count);
  void GiveEventReward(int multiplier);
  // The HUD object the icons of that kind fly to; none when it is missing.
  eng::GameObject* GetParticleMoveTarget(E_SlotEventType eventType) const;
  eng::GameObject* GetEventParticleTarget() const;
  static const char* GetParticleIconName(E_SlotEventType eventType);
  // Hides the machine (its "Hide" state, the dimming faded out over 0.8 s and deactivated) and sets
  // the stage manager's state to Idle (a cleared stage stays End). Ends the run.
  void HideSlotMachine();
  // Whether a run is under way (from RunLuckySlot to the hide, or to a raid's curtain).
  bool IsRunning() const { return running_; }
  // The all-match popup open now, if any.
  AllMatchPopup* GetOpenPopup() const;

  // Builds the stage scene's slot: the manager object, the machine's container (inactive) with a
  // three-reel machine whose strips hold every default symbol of the table, wired to the dice
  // manager's backdrop when there is one.
  static SlotManager& Build();

  // ---- The outcome
  // The testers' fixed symbol IDs, one set for the running engine (kept across scene loads, never
  // saved); a negative value means not fixed.
  struct FixedSlotValues {
    explicit FixedSlotValues(eng::Engine&) {}
    int fixedSlot1Value = -1;
    int fixedSlot2Value = -1;
    int fixedSlot3Value = -1;
  };

  // The three symbol IDs of the next spin (see the top of this file).
  SlotOutcome::Reels DecideSlotSymbols();

  // The random outcome's steps over the current symbol table (see SlotOutcome).
  E_SlotEvent GetRandomSlotEvent();
  SlotOutcome::Reels GetRandomSlotReels(E_SlotEvent slotEvent);
  SlotOutcome::Reels GenerateJackpotReels(const SlotOutcome::SymbolList& allSymbols);
  SlotOutcome::Reels GenerateDoubleReels(const SlotOutcome::SymbolList& availableSymbols,
                                         const SlotOutcome::SymbolList& allSymbols);
  SlotOutcome::Reels GenerateOneMatchReels(const SlotOutcome::SymbolList& availableSymbols,
                                           const SlotOutcome::SymbolList& allSymbols);
  SlotOutcome::Reels GenerateRandomReels();
  bool IsSymbolAvailable(const GameData::SlotSymbolData& data) const;
  // Whether this manager has sorted its chance list (on its first draw).
  bool IsSlotChancesSorted() const { return outcome_.IsSlotChancesSorted(); }

  // Uniform random permutation in place, from the engine's global random source.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    SlotRandomGenerator random(eng::Random::Shared());
    SlotOutcome::Shuffle(std::span<T>(list), random);
  }

  // Sets the testers' fixed IDs (negative values too); logs whether the slot is now fixed.
  void SetFixedSlotValues(int slot1, int slot2, int slot3);
  // The testers' fixed IDs, reel 1 first.
  std::array<int, 3> GetFixedSlotValues() const;

 protected:
  void Start() override;
  void OnSingletonDestroy() override;

 private:
  eng::Task<void> RunAsync(int run);
  eng::Task<void> WatchRun(int run);
  void EndRunByTimeLimit();
  void ProcessSlotEvent();
  eng::Task<void> ProcessSlotEventAsync(int run);
  eng::Task<void> HandleJackpotEvent(SlotEvent slotEvent, bool isLastEvent, int run);
  void HandleNormalEvent(const SlotEvent& slotEvent, bool isLastEvent);
  void HandleSlotReward(const SlotEvent& slotEvent, bool isLastEvent, eng::RectTransform* fromRect);
  void Spawn3DParticle(E_SlotEventType eventType, int count, eng::RectTransform* fromRect, eng::RectTransform* toRect,
                       bool isLastEvent, int rewardCount);
  void SpawnOverflowDiceParticle(int overflow, eng::RectTransform* shieldTargetRect, bool isLastEvent);
  void SpawnEventParticle(int count, eng::RectTransform* fromRect, eng::RectTransform* toRect, bool isLastEvent);
  eng::Task<void> HandleSceneTransition(E_SlotEventType eventType, bool isLastEvent, int run);
  void OnEventComplete(bool isLastEvent);
  // A continuation of the current run: `then` runs only while that run goes on and the manager
  // exists.
  std::function<void()> Continue(std::function<void(SlotManager&)> then);
  std::function<void()> ContinueEvent(bool isLastEvent);
  void SubscribeController();
  void UnsubscribeController();

  // The running engine's testers' values.
  static FixedSlotValues& TesterValues();
  // The outcome over the symbol table as it is now.
  SlotOutcome& Outcome();

  SlotRandomGenerator random_{eng::Random::Shared()};
  SlotOutcome outcome_{activeEventIDs, random_};
  // The table whose rows the queued events point into.
  std::shared_ptr<const GameData::SlotSymbolData::List> rowsHeld_;
  int controllerInitId_ = 0, controllerStartId_ = 0, controllerEndId_ = 0;
  // Each run gets a new number; continuations of an older one do nothing.
  int runId_ = 0;
  bool running_ = false;
  bool raidStarted_ = false;
  eng::Ref<AllMatchPopup> openPopup_;
};
