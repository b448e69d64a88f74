// Sections:
//   Parts of the scene; State; The roll loop; Stage start; Stage clear.

#include "game/stage/StageManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraData.h"
#include "engine/render/Volume.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "game/core/ConfigKey.h"
#include "game/core/Const.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/OvParameter.h"
#include "game/core/RewardDataExtensions.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/ConfigHelper.h"
#include "game/data/RewardData.h"
#include "game/data/UnitData.h"
#include "game/drops/IDropCollector.h"
#include "game/ui/IInstancePool.h"
#include "game/services/GameServices.h"
#include "game/stage/ILuckySlot.h"
#include "game/stage/IStageBackgrounds.h"
#include "game/stage/IStageDice.h"
#include "game/stage/IStageDrill.h"
#include "game/stage/IStageGround.h"
#include "game/stage/IStageHud.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/StageRules.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Q.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/SceneStackManager.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

UserDataSystem& UDS() { return GameServices::UDS(); }

// Searches the scene on each call instead of caching, so the callers below test the result for
// null and mostly carry on without the part.
template <class I>
I* FindPart() {
  return eng::GameObject::FindObjectOfType<I>();
}

// Sets the source's failure after `seconds` of game time unless it has completed by then.
template <class T>
void FailAfter(eng::CompletionSource<T> source, double seconds, std::string message) {
  // The timer is not withdrawn when the report comes first; it still fires later and then finds
  // the source completed.
  eng::Scheduler::Current().AddTimer(eng::TimeKind::Scaled, seconds, [source, message]() mutable {
    source.TrySetException(std::make_exception_ptr(std::runtime_error(message)));
  });
}

}  // namespace

// ---- Parts of the scene

IStageDice* StageManager::FindDice() { return FindPart<IStageDice>(); }
IStageGround* StageManager::FindGround() { return FindPart<IStageGround>(); }
IStageBackgrounds* StageManager::FindBackgrounds() { return FindPart<IStageBackgrounds>(); }
IInstancePool* StageManager::FindPool() { return FindPart<IInstancePool>(); }
IDropCollector* StageManager::FindDrops() { return FindPart<IDropCollector>(); }
ILuckySlot* StageManager::FindLuckySlot() { return FindPart<ILuckySlot>(); }

// The drill is stored as a plain component and cast to its interface here; an empty reference and
// a component without that interface both give null.
IStageDrill* StageManager::GetDrill() const { return dynamic_cast<IStageDrill*>(drill.TryGet()); }

eng::GameObject* StageManager::DrillObject() const {
  eng::Component* c = drill.TryGet();
  return c ? &c->GetGameObject() : nullptr;
}

float StageManager::GetDrillY() const {
  eng::GameObject* go = DrillObject();
  return go ? go->GetTransform().Position().y : 0.f;
}

IStageHud* StageManager::GetUI() const { return dynamic_cast<IStageHud*>(ui.TryGet()); }

// ---- State

void StageManager::SetState(E_GameState newState) {
  // Going from Processing to Idle marks the end of a roll, the moment when the top block's
  // remaining hit points are copied into the stage record. StartFlow and EndGame assign gameState
  // directly and so skip this step.
  if (newState == E_GameState::Idle && gameState == E_GameState::Processing) {
    if (IStageGround* ground = FindGround())
      if (auto hp = ground->GetTopGroundLeftHp()) UDS().GetUD().StageRecord.BlockLeftHp = *hp;
  }
  gameState = newState;
}

// ---- The roll loop

eng::Task<void> StageManager::HandleDiceRollAsync() {
  // Checks the request, queues the whole roll as one action and waits for it. Exceptions end in
  // the log here, so a caller awaiting this method sees a normal end even when the roll failed.
  eng::Log::Info("[ActionQueueTest] HandleDiceRoll called");
  if (gameState == E_GameState::End) {
    eng::Log::Info("[ActionQueueTest] Game is ended, cannot roll dice");
    co_return;
  }
  // Before the preparation has ended (or after it failed) there are no dice to throw.
  if (gameState == E_GameState::None || gameState == E_GameState::Ready) {
    eng::Log::Info("[ActionQueueTest] Stage is not ready, cannot roll dice");
    co_return;
  }
  try {
    UserDataSystem& uds = UDS();
    // The counter goes up before it is read back, so n includes this request.
    uds.AddRecordCount(E_RecordCountKeys::DiceRollCount, 1);
    // The multiplier is read once and handed to the queued action, so a tap on the multiplier
    // button while the action waits does not change this roll's price.
    const int m = uds.SavedDiceResultMultiplier;
    const LargeNumber d = uds.GetItemCount(E_ItemType::Dice);
    const int n = uds.GetRecordCount(E_RecordCountKeys::DiceRollCount);
    if (uds.GetUD().StarCount <= ANALYTICS_MAX_STAR_COUNT)
      Const::SendLog("m_dice", {OvParameter("diceMultiplier", m), OvParameter("cnt", n)}, true, false);
    eng::Log::Info("[ActionQueueTest] Current dice: {0}, required: {1}", d.ToString(), m);
    if (d < LargeNumber(m)) {
      eng::Log::Info("[ActionQueueTest] Not enough dice, early return");
      co_return;
    }
    eng::Log::Info("[ActionQueueTest] Enqueueing entire dice roll sequence to ActionQueue");
    SoundManager::Instance()->PlaySfx("sfx_dice_roll", 1.f, 0.f, false, false);
    // The action may start after this manager has been destroyed, so it holds a reference that it
    // can test rather than a bare this, and yields a cancelled task when the manager is gone.
    auto action = [self = eng::Ref<StageManager>(this), m]() -> eng::Task<void> {
      if (!self) return eng::FromCanceled<void>();
      return self->HandleDiceRollInternalAsync(m);
    };
    eng::Task<void> entry = Q::RunNoBlock(std::move(action), eng::CallerInfo{"HandleDiceRollAsync", 201});
    co_await entry;
    eng::Log::Info("[ActionQueueTest] Entire dice roll sequence completed");
  } catch (...) {
    eng::LogFailure();
  }
}

eng::Task<void> StageManager::HandleDiceRollInternalAsync(int diceMultiplier) {
  eng::Log::Info("[ActionQueueTest] HandleDiceRollAsync started");
  // Tested again because the stage can end while the action waits in the queue.
  if (gameState == E_GameState::End) {
    eng::Log::Info("[ActionQueueTest] Game is ended, aborting dice roll");
    co_return;
  }
  UserDataSystem& uds = UDS();
  // The dice may have changed since the request was checked: never pay what is not there.
  if (uds.GetItemCount(E_ItemType::Dice) < LargeNumber(diceMultiplier)) {
    eng::Log::Info("[ActionQueueTest] Not enough dice, early return");
    SetState(E_GameState::Idle);
    co_return;
  }
  eng::Log::Info("[ActionQueueTest] Setting game state to Processing");
  // Set before the dice are paid. Leaving Idle also blocks the multiplier button, which accepts
  // taps in Idle.
  SetState(E_GameState::Processing);
  // The exception is carried out of the handler so that the state is restored and the onboarding
  // notified before it is thrown on.
  std::exception_ptr failure;
  try {
    co_await RunRollAsync(diceMultiplier);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Whatever failed, the stage is ready for the next roll (a clear keeps End).
    if (gameState != E_GameState::End) SetState(E_GameState::Idle);
    // ProcessDiceResultAsync sends the same notice after its jumps, so the onboarding hears of the
    // end of a failed roll too.
    OnboardingSequence::NotifyDrillAttackComplete();
    std::rethrow_exception(failure);
  }
  eng::Log::Info("[ActionQueueTest] HandleDiceRollAsync completed");
}

eng::Task<void> StageManager::RunRollAsync(int diceMultiplier) {
  UserDataSystem& uds = UDS();
  // A roll costs one die per multiplier point, so x5 takes 5 dice. They are paid before the throw,
  // and the button's count is refreshed right after.
  uds.SubItem(E_ItemType::Dice, diceMultiplier);
  if (IStageHud* hud = GetUI())
    if (RollDiceButton* button = hud->GetDiceButton()) button->UpdateUI();
  // Kept in the user data so that the multiplier button can restore it in its Start.
  uds.GetUD().DiceResultMultiplier = diceMultiplier;
  eng::Log::Info("[ActionQueueTest] Starting dice roll animation");
  const DiceResult result = co_await RollDiceAsync();
  eng::Log::Info("[ActionQueueTest] Dice roll completed - sum: {0}, event: {1}", result.first,
                 EnumToString(result.second));
  co_await ProcessDiceResultAsync(result.first, result.second);
}

eng::Task<StageManager::DiceResult> StageManager::RollDiceAsync() {
  eng::Log::Info("[ActionQueueTest] RollDiceAsync called, creating completion source");
  // Turns the dice manager's callback into a task. The report and the timeout compete for the same
  // source, and whichever comes first decides the result.
  eng::CompletionSource<DiceResult> source;
  if (IStageDice* dice = FindDice()) {
    FailAfter(source, DICE_REPORT_SECONDS,
              fmt::format("[StageManager] The dice manager did not report the roll within {0} s", DICE_REPORT_SECONDS));
    // The callbacks can run after the manager is gone, so the two slot callbacks test this
    // reference. The result callback needs nothing but the source.
    auto self = eng::Ref<StageManager>(this);
    dice->RollDice(
        [source](int sum, E_DiceEvent diceEvent) mutable {
          eng::Log::Info("[ActionQueueTest] DiceManager.RollDice endCb called - sum: {0}, event: {1}", sum,
                         EnumToString(diceEvent));
          source.TrySetResult(DiceResult{sum, diceEvent});
        },
        [self] {
          eng::Log::Info("[ActionQueueTest] luckySlotShowCb called");
          if (self) self->OnLuckySlotShow();
        },
        [self] {
          eng::Log::Info("[ActionQueueTest] luckySlotRunCb called");
          if (self) self->OnLuckySlotRun();
        });
  } else {
    eng::Log::Warning("[StageManager] No dice manager in the scene: the roll reports sum 0, None");
    // A sum of 0 still lets the roll finish: DrillJumpAsync completes at once for distance 0, and
    // ProcessDiceResultAsync then returns the stage to Idle.
    source.TrySetResult(DiceResult{0, E_DiceEvent::None});
  }
  eng::Log::Info("[ActionQueueTest] RollDiceAsync returning task");
  return source.GetTask();
}

eng::Task<void> StageManager::ProcessDiceResultAsync(int sum, E_DiceEvent diceEvent) {
  eng::Log::Info("[ActionQueueTest] ProcessDiceResultAsync started - sum: {0}, event: {1}", sum,
                 EnumToString(diceEvent));
  if (OnboardingSequence::IsActive() && OnboardingSequence::IsDrillAttackPaused()) {
    eng::Log::Info("[StageManager] Drill attack is paused by onboarding, waiting...");
    // Bounds the onboarding pause. When the time runs out, the token cancels the wait, and the
    // resulting OperationCanceled is taken as permission to go on; other exceptions still end the
    // roll.
    eng::CancellationTokenSource timeout;
    timeout.CancelAfter(ONBOARDING_PAUSE_SECONDS, eng::TimeKind::Scaled);
    eng::WaitUntil resumed([] { return !OnboardingSequence::IsActive() || !OnboardingSequence::IsDrillAttackPaused(); },
                           timeout.Token());
    // Records which way the wait ended, for the log below; the jump follows in both cases.
    bool timedOut = false;
    try {
      co_await resumed;
    } catch (const eng::OperationCanceled&) {
      timedOut = true;
    }
    if (timedOut)
      eng::Log::Warning("[StageManager] Drill attack wait timeout! Forcing resume.");
    else
      eng::Log::Info("[StageManager] Drill attack resumed!");
  }

  int jumps = sum;
  // A Lucky roll ignores the sum and skips the jump, the collection and the notice at the end. It
  // does not set the state here either, because the slot wait ends once the stage is Idle or End.
  if (diceEvent == E_DiceEvent::Lucky) {
    eng::Log::Info("[ActionQueueTest] Lucky event - skipping drill jump, waiting for slot machine");
    co_await WaitForSlotMachineAsync();
    eng::Log::Info("[ActionQueueTest] Slot machine completed");
    co_return;
  }
  // Double turns a sum of 7 into 14 jumps.
  if (diceEvent == E_DiceEvent::Double) jumps = sum * 2;

  eng::Log::Info("[ActionQueueTest] Starting drill jump with distance: {0}", jumps);
  // Must finish before the collection, so that the drops of the last jump are there to be
  // collected.
  co_await DrillJumpAsync(jumps);

  eng::Log::Info("[ActionQueueTest] Drill jump completed, starting coin collection");
  if (IDropCollector* drops = FindDrops()) {
    drops->CollectCoinsOnly();
    // The coins are started without a wait, while the event items are awaited, so the next roll
    // cannot begin before these are in.
    co_await drops->CollectEventItemsAsync();
  } else {
    eng::Log::Warning("[StageManager] No drop manager in the scene: nothing is collected");
  }
  eng::Log::Info("[ActionQueueTest] Event items collection completed");

  eng::Log::Info("[ActionQueueTest] Setting game state to Idle");
  // The jumps may have cleared the stage. End must then stay, or the stage would accept rolls
  // again during the clear sequence.
  if (gameState != E_GameState::End) SetState(E_GameState::Idle);
  OnboardingSequence::NotifyDrillAttackComplete();
}

eng::Task<void> StageManager::DrillJumpAsync(int distance) {
  eng::Log::Info("[ActionQueueTest] DrillJumpAsync called with distance: {0}", distance);
  // Follows the pattern of RollDiceAsync: the drill's callback or the time limit settles the
  // source. A distance of 0 or less completes without touching the drill.
  eng::CompletionSource<void> source;
  if (distance <= 0) {
    eng::Log::Info("[ActionQueueTest] Distance is 0 or less, completing immediately");
    source.TrySetResult();
  } else if (IStageDrill* d = GetDrill()) {
    // The limit grows with the distance, so a long run of jumps is not mistaken for a drill that
    // has stopped reporting.
    const double limit = DRILL_REPORT_SECONDS + DRILL_REPORT_SECONDS_PER_JUMP * distance;
    FailAfter(source, limit,
              fmt::format("[StageManager] The drill did not report its {0} jumps within {1} s", distance, limit));
    d->Jump(distance, [source]() mutable {
      eng::Log::Info("[ActionQueueTest] Drill jump callback called");
      source.TrySetResult();
    });
  } else {
    eng::Log::Warning("[StageManager] No drill in the scene: the jumps end at once");
    source.TrySetResult();
  }
  return source.GetTask();
}

eng::Task<void> StageManager::WaitForSlotMachineAsync() {
  eng::CompletionSource<void> source;
  if (!FindLuckySlot()) {
    eng::Log::Warning("[StageManager] No slot manager in the scene: the Lucky roll ends at once");
    // With no slot to bring the stage back from Processing, this has to happen here, or the next
    // roll would find the stage still busy.
    if (gameState != E_GameState::End) SetState(E_GameState::Idle);
    source.TrySetResult();
    return source.GetTask();
  }
  // The polling runs detached and completes the source, whose task the roll awaits.
  WaitForSlotCompleteAsync(source).Forget();
  return source.GetTask();
}

// Watches the state instead of taking a callback, so whatever runs the slot must set the stage to
// Idle when it is done. DestroyToken stops the polling with the manager, which the captured this
// depends on.
eng::Task<void> StageManager::WaitForSlotCompleteAsync(eng::CompletionSource<void> source) {
  // A clear during the slot (the debug menu's) ends the wait too.
  eng::WaitUntil back([this] { return gameState == E_GameState::Idle || gameState == E_GameState::End; },
                      DestroyToken());
  co_await back;
  source.TrySetResult();
}

// Looks the slot up at the moment the dice manager calls. A missing slot is just logged, because
// WaitForSlotMachineAsync then ends the roll by itself.
void StageManager::OnLuckySlotShow() {
  if (ILuckySlot* slot = FindLuckySlot())
    slot->ShowLuckySlot();
  else
    eng::Log::Warning("[StageManager] No slot manager in the scene: the Lucky slot is not shown");
}

void StageManager::OnLuckySlotRun() {
  if (ILuckySlot* slot = FindLuckySlot())
    slot->RunLuckySlot();
  else
    eng::Log::Warning("[StageManager] No slot manager in the scene: the Lucky slot does not run");
}

// ---- Stage start

void StageManager::Start() {
  // A reference that is already set wins; the search fills in an empty one. The found interface is
  // cast to Component because that is how the field stores it.
  if (!ui)
    if (auto* found = eng::GameObject::FindObjectOfType<IStageHud>(true)) ui = dynamic_cast<eng::Component*>(found);
  if (!drill)
    if (auto* found = eng::GameObject::FindObjectOfType<IStageDrill>(true))
      drill = dynamic_cast<eng::Component*>(found);
  StartFlow().Forget();
}

eng::Task<void> StageManager::StartFlow() {
  // Ready makes HandleDiceRollAsync turn requests down until the preparation below has finished.
  gameState = E_GameState::Ready;
  eng::Engine::Get().SetTargetFrameRate(TARGET_FRAME_RATE);
  // The drill stays hidden until the ground exists and can give its starting height.
  if (eng::GameObject* go = DrillObject()) go->SetActive(false);
  try {
    // If this throws, the lines that show the drill and set Idle are skipped: the stage stays in
    // Ready and no roll can start.
    co_await PrepareGame();
    if (eng::GameObject* go = DrillObject()) {
      go->SetActive(true);
      IStageGround* ground = FindGround();
      // Without a ground manager the drill starts at height 5.
      const float y = ground ? ground->GetDrillStartY() : 5.f;
      go->GetTransform().SetPosition({0.f, y, 0.f});
    }
    gameState = E_GameState::Idle;
    eng::Log::Info("[StageManager] Stage {0} is ready", UDS().GetCurrentStage());
  } catch (...) {
    eng::LogFailure();
  }
}

eng::Task<void> StageManager::PrepareGame() {
  UserDataSystem& uds = UDS();
  UserData& ud = uds.GetUD();
  // MinValue means that the stage has no start time yet. SendLogBeforeAdvence puts it back at each
  // clear, so reopening a stage in progress keeps its first start time and does not send the start
  // event again.
  if (ud.StageStartDate == eng::DateTime::MinValue) {
    ud.StageStartDate = TimeSystem::GetCurTime();
    Const::SendLog("m_stage_start");
  }
  Balancing::InitializeStageStart();
  uds.Save(false);
  // The steps from here run one after another, each awaited before the next. A part missing from
  // the scene is skipped, but an exception from one of them ends the preparation.
  if (IStageBackgrounds* bg = FindBackgrounds()) co_await bg->InitializeBackgrounds();
  co_await LoadStageLightAsync();
  if (IStageGround* ground = FindGround())
    co_await ground->Init();
  else
    eng::Log::Warning("[StageManager] No ground manager in the scene: no ground is built");
  if (IStageDice* dice = FindDice())
    co_await dice->InitDice(2);
  else
    eng::Log::Warning("[StageManager] No dice manager in the scene: no dice are made");
  if (IStageDrill* d = GetDrill()) {
    const auto& units = GameData::UnitData::UnitDataMap;
    // Unlike a missing scene part, a missing table is fatal: the throw reaches StartFlow, which
    // logs it and leaves the stage in Ready.
    if (!units) throw std::runtime_error("[StageManager] The UnitData table is not loaded");
    d->Init(*units->at(1));
  } else {
    eng::Log::Warning("[StageManager] No drill in the scene: no drill is set up");
  }
}

eng::Task<void> StageManager::LoadStageLightAsync() {
  // The light is optional. Failures are logged inside this method, so PrepareGame goes on to build
  // the ground without it.
  try {
    UserDataSystem& uds = UDS();
    const int stage = uds.GetCurrentStage();
    // The key uses the looping index, not the stage number shown in the logs; index 3 gives
    // "S3_Light".
    const std::string key = fmt::format("S{0}_Light", uds.GetLoopingStageIndex());
    IInstancePool* pool = FindPool();
    if (!pool) {
      eng::Log::Warning("[StageManager] No pool in the scene: no light for stage {0}", stage);
      co_return;
    }
    eng::GameObject* light = co_await pool->GetAsync(key, nullptr);
    if (!light) {
      eng::Log::Warning("[StageManager] Failed to load light for stage {0}: {1}", stage, key);
      co_return;
    }
    light->SetActive(true);
    eng::Log::Info("[StageManager] Loaded light for stage {0}: {1}", stage, key);
    eng::Volume* volume = light->GetComponentInChildren<eng::Volume>(true);
    if (!volume) {
      eng::Log::Warning("[StageManager] Volume component not found in children of {0}", key);
      co_return;
    }
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) {
      eng::Log::Warning("[StageManager] Main camera not found");
      co_return;
    }
    auto* data = camera->GetComponent<eng::CameraData>();
    if (!data) {
      eng::Log::Warning("[StageManager] The main camera has no camera data: no volume trigger is set");
      co_return;
    }
    // Reached when light, volume, camera and camera data were all found; otherwise an early return
    // above leaves the trigger as it was.
    data->volumeTrigger = &volume->GetTransform();
    eng::Log::Info("[StageManager] Set VolumeTrigger to Volume from {0}", key);
  } catch (...) {
    eng::LogFailure("[StageManager] Error loading stage light: ");
  }
}

// ---- Stage clear

void StageManager::EndGame() {
  // A repeated call during the clear does nothing. The state changes before the detached sequence
  // starts, so a second sequence cannot grant the rewards or advance the stage twice.
  if (gameState == E_GameState::End) return;
  gameState = E_GameState::End;
  EndGameAsync().Forget();
}

eng::Task<void> StageManager::EndGameAsync() {
  UserDataSystem& uds = UDS();
  try {
    GameRecord& record = uds.GetUD().StageRecord;
    // The record is marked and saved before the long sequence starts, so a clear cut short by
    // quitting can be seen in the save data. ShowClearRewardsAsync sets the reward flag once the
    // rewards are granted, and the pending mark goes after the advance.
    record.HasReceivedClearReward = false;
    record.HasPendingStageClear = true;
    record.PendingClearedStage = record.Stage;
    uds.Save(true);
    eng::Log::Info("[StageManager] Saved pending stage clear: Stage {0}", record.Stage);
  } catch (...) {
    eng::LogFailure();
  }
  // Forcing Wait also cancels a running hold timer, so a finger still on the button cannot start
  // auto-roll during the clear.
  if (IStageHud* hud = GetUI())
    if (RollDiceButton* button = hud->GetDiceButton()) button->ForceSetState(RollDiceButtonState::Wait);

  co_await PlayClearSequenceAsync();
  co_await eng::Delay(0.5);
  co_await ShowClearRewardsAsync();

  // The clear always advances: a failure above is logged and the stage moves on.
  try {
    AdvanceToNextStage();
  } catch (...) {
    eng::LogFailure();
  }
  try {
    uds.GetUD().StageRecord.ClearPendingStageClear();
    uds.Save(true);
  } catch (...) {
    eng::LogFailure();
  }
  shouldShowGoldRushReward = StageRules::Current().IsBoosterActive(E_BoostType::Boost_GoldRush);
  // The callback gets a copy of the flag and starts a static method, so it does not depend on this
  // manager, which may be gone once the scene has changed.
  const bool showGoldRush = shouldShowGoldRushReward;
  SceneStackManager::Instance()->PushScene(SCENE_NAME, false, {}, [showGoldRush] {
    if (showGoldRush) ShowGoldRushRewardPopupAfterTransition().Forget();
  });
}

eng::Task<void> StageManager::ShowClearRewardsAsync() {
  UserDataSystem& uds = UDS();
  try {
    // The popup only displays the rewards. When it fails to open, the reference stays empty and
    // the loop below still adds them to the user's items.
    popup = co_await PopupManager::Instance()->Add<RewardPopup>(CLEAR_POPUP_KEY, E_PopupType::DoNotClose, true, 0);
    if (!popup)
      eng::Log::Error("[StageManager] {0} has no reward popup: the rewards are granted without it", CLEAR_POPUP_KEY);
  } catch (...) {
    popup.Reset();
    eng::LogFailure("[StageManager] The clear popup did not open: ");
  }

  std::vector<int> indexes;
  try {
    // If the configuration cannot be read, the list stays empty, the loop grants nothing and the
    // clear continues.
    indexes = GameData::ConfigHelper::GetValueAsListInt(GameData::ConfigKey::Default_Stage_Clear_Rewards);
  } catch (...) {
    eng::LogFailure("[StageManager] No stage clear rewards: ");
  }
  const auto& rows = GameData::RewardData::RewardDataMap;
  for (int index : indexes) {
    // Each reward has its own handler, so one that fails is logged and the others are still
    // granted.
    try {
      if (!rows || !rows->Contains(index)) {
        eng::Log::Error("[StageManager] Default_Stage_Clear_Rewards index {0} has no RewardData row: skipped", index);
        continue;
      }
      std::shared_ptr<GameData::RewardData> reward = rows->at(index);
      if (reward->type == E_ItemType::Coin_A_Multyply) {
        // The row belongs to the shared table, so the bonus goes onto a copy; added to the row
        // itself, it would pile up with each clear. A row of 10 with a bonus of 5 grants 15 and
        // stays 10 in the table.
        reward = RewardDataExtensions::Clone(*reward);
        reward->amount += StageRules::Current().GetStageClearRewardBonus();
      }
      if (RewardPopup* p = popup.TryGet()) p->AddReward(*reward);
      uds.AddItem(*reward);
    } catch (...) {
      eng::LogFailure(fmt::format("[StageManager] Stage clear reward {0} failed: ", index));
    }
  }
  if (RewardPopup* p = popup.TryGet()) p->ShowRewards();
  try {
    // Set after the rewards are granted and saved before waiting for the player, who may leave the
    // popup open or quit.
    uds.GetUD().StageRecord.HasReceivedClearReward = true;
    uds.Save(true);
    eng::Log::Info("[StageManager] Stage clear reward received");
  } catch (...) {
    eng::LogFailure();
  }

  // Both fields are reset before the listener is attached, so that packs or a close flag from an
  // earlier clear are not taken for this one.
  cardPackList.clear();
  isPopupClosed = false;
  if (RewardPopup* p = popup.TryGet()) {
    eng::Ref<StageManager> self(this);
    eng::Ref<RewardPopup> shown(p);
    // The packs are copied while the popup still exists, and the flag is set after them, so the
    // wait below cannot end before the list is filled.
    p->SetOnWillCloseListener([self, shown] {
      if (!self) return;
      if (RewardPopup* r = shown.TryGet()) self->cardPackList = r->cardPackList;
      self->isPopupClosed = true;
    });
    // Also ends when the popup disappears without calling the listener; the pack list is then
    // empty and no packs are shown.
    eng::WaitUntil closed([this, shown] { return isPopupClosed || !shown; }, DestroyToken());
    co_await closed;
  }

  if (cardPackList.empty()) {
    eng::Log::Info("[StageManager] No card packs to show");
  } else {
    eng::Log::Info("[StageManager] Opening {0} card packs", cardPackList.size());
    // A failure here is logged and goes no further, so EndGameAsync can still advance the stage.
    try {
      co_await PopupManager::Instance()->ShowCardPackPopup(cardPackList);
    } catch (...) {
      eng::LogFailure("[StageManager] Card packs failed: ");
    }
  }
}

eng::Task<void> StageManager::PlayClearSequenceAsync() {
  try {
    eng::Ref<eng::Component> drillRef = drill;
    // The drill is still moving when the last block breaks, so the camera waits for it to rest. A
    // drill that is gone counts as rested, otherwise the clear would hang here.
    eng::WaitUntil rested([drillRef] {
      auto* d = dynamic_cast<IStageDrill*>(drillRef.TryGet());
      return !d || d->GetDrillState() == E_UnitState::Idle;
    });
    co_await rested;
    co_await eng::Delay(1.5);
    eng::Camera* cam = eng::Camera::Main();
    // Without a camera the rest of the sequence is skipped, confetti and celebration included, and
    // the rewards follow directly.
    if (!cam) {
      eng::Log::Warning("[StageManager] Main camera not found, skipping clear sequence");
      co_return;
    }
    eng::Transform& camT = cam->GetTransform();
    const eng::Vector3 camPos = camT.Position();
    // Fallback for a missing drill. The move below aims 2 above the target, so a camera at height
    // 10 gets target 8 and stays at 10.
    eng::Vector3 target{camPos.x, camPos.y - 2.f, camPos.z};
    if (eng::GameObject* go = DrillObject()) target = go->GetTransform().Position();
    const float size = cam->OrthographicSize();
    const eng::Vector3 euler = camT.EulerAngles();
    eng::Ref<eng::Camera> camRef(cam);
    std::vector<eng::Task<void>> moves;
    // The camera keeps its own depth: with the drill at height -5 it goes to -3 and z does not
    // change.
    moves.push_back(eng::Tweens::Move(camT, {target.x, target.y + 2.f, camPos.z}, 0.8f)
                        .SetEase(eng::Ease::OutCubic)
                        .SetTarget(cam->GetGameObject())
                        .AwaitCompletion());
    // Zooms in to 70 percent, from size 10 to 7 for example. Getter and setter test the reference
    // because the camera may be destroyed while the tween runs.
    moves.push_back(eng::Tweens::To([camRef] { return camRef ? camRef->OrthographicSize() : 0.f; },
                                    [camRef](float v) {
                                      if (camRef) camRef->SetOrthographicSize(v);
                                    },
                                    size * 0.7f, 0.8f)
                        .SetEase(eng::Ease::OutCubic)
                        .SetTarget(cam->GetGameObject())
                        .AwaitCompletion());
    moves.push_back(eng::Tweens::Rotate(camT, {10.f, euler.y, euler.z}, 0.8f)
                        .SetEase(eng::Ease::OutCubic)
                        .SetTarget(cam->GetGameObject())
                        .AwaitCompletion());
    // The three tweens were created before this wait, so move, zoom and tilt run side by side and
    // the confetti follows when all have ended.
    co_await eng::WhenAll(std::move(moves));
    if (IStageGround* ground = FindGround()) {
      ground->ShowConfetti();
      // The dance is awaited, so the drill's celebration starts after it; the confetti is not
      // waited for.
      co_await ground->ShowDancingCharacter();
    }
    if (IStageDrill* d = GetDrill()) d->PlayVictoryCelebration();
    // Leaves time for the celebration, which is started without a wait, before the rewards appear.
    co_await eng::Delay(2.0);
  } catch (...) {
    eng::LogFailure("[StageManager] Clear sequence error: ");
  }
}

void StageManager::AdvanceToNextStage() {
  UserDataSystem& uds = UDS();
  UserData& ud = uds.GetUD();
  // Must come before the stage number goes up, because the events name the cleared stage.
  SendLogBeforeAdvence();
  GameRecord& record = ud.StageRecord;
  record.Stage += 1;
  record.OnStageAdvance();
  ud.DrillRecord.OnStageAdvance();
  // Progress within the cleared stage must not carry over: the next one starts with no broken
  // blocks and no stored hit points for its top block.
  record.BreakCount = 0;
  record.BlockLeftHp = LargeNumber::Zero();
  record.StageStartAtk = LargeNumber::Zero();
  StageRules::Current().ResetGoldRushTimer();
  uds.Save(true);
  eng::Log::Info("[StageManager] Advanced to next stage: {0}", record.Stage);
}

void StageManager::SendLogBeforeAdvence() {
  UserData& ud = UDS().GetUD();
  const int stage = ud.StageRecord.Stage;
  Const::SendLog(fmt::format("m_stage_clear_{0}", stage), {}, false);
  // Measured before the start date is reset below. The cast drops the fraction, so 90.7 seconds
  // are sent as 90.
  const eng::TimeSpan elapsed = TimeSystem::GetCurTime() - ud.StageStartDate;
  const auto seconds = static_cast<std::int64_t>(elapsed.TotalSeconds());
  std::vector<OvParameter> parameters{OvParameter("stage", stage), OvParameter("level", ud.StarCount),
                                      OvParameter("time", std::to_string(seconds))};
  // Lets PrepareGame recognise the next stage as not yet started and give it a fresh start time.
  ud.StageStartDate = eng::DateTime::MinValue;
  Const::SendLog("m_stage_clear", std::move(parameters), false);
}

eng::Task<void> StageManager::ShowGoldRushRewardPopupAfterTransition() {
  try {
    // Gives the new scene three frames before a popup is opened on it.
    co_await eng::DelayFrame(3);
    const int index = GameData::ConfigHelper::GetValueAsInt(GameData::ConfigKey::Boost_GoldRush_Rewards);
    const auto& rows = GameData::RewardData::RewardDataMap;
    if (!rows) throw std::runtime_error("The RewardData table is not loaded");
    // The reward is looked up before the popup is opened, so a failed lookup does not leave an
    // empty popup on the screen.
    const std::shared_ptr<GameData::RewardData> reward = rows->at(index);
    RewardPopup* p =
        co_await PopupManager::Instance()->Add<RewardPopup>(GOLD_RUSH_POPUP_KEY, E_PopupType::DoNotClose, true, 0);
    if (!p) throw std::runtime_error(fmt::format("{0} has no reward popup", GOLD_RUSH_POPUP_KEY));
    p->AddReward(*reward);
    // Granted before the popup is shown, so the reward does not depend on how or when the player
    // closes it.
    GameServices::UDS().AddItem(*reward);
    p->ShowRewards();
    // The flag is shared because no manager instance is involved here, and the popup's listener
    // may live longer than this coroutine.
    auto closed = std::make_shared<bool>(false);
    p->SetOnWillCloseListener([closed] { *closed = true; });
    eng::Ref<RewardPopup> shown(p);
    // As with the clear popup, one that is destroyed without reporting its closing ends the wait
    // too.
    eng::WaitUntil done([closed, shown] { return *closed || !shown; });
    co_await done;
  } catch (...) {
    eng::LogFailure("[StageManager] Failed to show GoldRush reward popup after transition: ");
  }
}
