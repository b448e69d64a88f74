/*
 * Decides when the player record is saved and handles what the platform sends the application:
 * frames, back key, pause, resume and quit. Each frame starts its own routine, which autosaves
 * when the interval is over and then acts on the key press it was given. A pause tells the
 * listeners, then runs the heartbeat, the bot step, the notifications and a blocking save, in that
 * order; a resume resets the foreground time and cancels the notifications. A quit request ends in
 * the same blocking save. Whatever touches the record first asks whether the game root is
 * initialised, and isSaving keeps autosaves from overlapping across frames.
 */
#include "game/boot/EtcManager.h"

#include "engine/assets/Localization.h"
#include "engine/config/Environment.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Input.h"
#include "game/boot/GameRoot.h"
#include "game/core/Const.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/IEventService.h"
#include "game/core/OvParameter.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/TimeSystem.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/EventData.h"
#include "game/raids/BotHelper.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SceneStackManager.h"
#include "sdk/notifications/Notifications.h"

#include <fmt/format.h>
#include <cmath>
#include <exception>

namespace {

double Realtime() { return eng::Engine::Get().RealtimeSinceStartup(); }

bool RootInitialised() {
  GameRoot* root = GameRoot::GetInstance();
  return root && root->IsInit();
}

// Callers take an empty title or text as a missing translation and drop that notification.
std::string Translate(std::string_view term) {
  return eng::Engine::Get().Service<eng::Localization>().TranslateOrEmpty(term);
}

// The bot system's pause and resume steps, once the bot roster offers them.
template <class Bots = BotHelper>
eng::Task<void> BotsOnGamePause() {
  // The requires test is settled at compile time: while BotHelper has no such function the call is
  // dropped and the task ends at once. This has to be a template, since in a plain function the
  // missing name would not compile.
  if constexpr (requires { Bots::OnGamePause(); }) co_await Bots::OnGamePause();
  co_return;
}
template <class Bots = BotHelper>
eng::Task<void> BotsOnGameResume() {
  if constexpr (requires { Bots::OnGameResume(); }) co_await Bots::OnGameResume();
  co_return;
}

// The event of a slot's record: "{key}_v{version}", version 1 when none is stored.
const EventRecord* CurrentRecord(const UserData& ud, const std::string& eventKey) {
  // Both maps are searched with find, so asking never adds an entry to the saved record. The
  // pointer returned points into EventRecordMap and holds only as long as that entry does.
  auto version = ud.EventVersionMap.find(eventKey);
  const std::string id = fmt::format("{}_v{}", eventKey, version == ud.EventVersionMap.end() ? 1 : version->second);
  auto it = ud.EventRecordMap.find(id);
  return it == ud.EventRecordMap.end() ? nullptr : &it->second;
}

// The enabled row of the type with the lowest order above the slot's completed order, else (the
// rotation loops) the enabled row of the type with the lowest order.
std::shared_ptr<GameData::EventData> NextEvent(const UserData& ud, E_EventType type) {
  const auto& rows = GameData::EventData::EventDataList;
  if (!rows) return nullptr;
  // No progress entry counts as completed order 0. With enabled orders 1, 2 and 4, a completed
  // order of 2 gives row 4, and a completed order of 4 leaves nothing above, so row 1 comes round
  // again. Null means the type has no enabled row.
  int completed = 0;
  if (auto it = ud.EventProgressMap.find(type); it != ud.EventProgressMap.end()) completed = it->second.CompletedOrder;
  std::shared_ptr<GameData::EventData> above, lowest;
  for (const auto& row : *rows) {
    if (!row->enable || row->event_type != type) continue;
    if (row->order > completed && (!above || row->order < above->order)) above = row;
    if (!lowest || row->order < lowest->order) lowest = row;
  }
  return above ? above : lowest;
}

}  // namespace

void EtcManager::Init() {
  // An id of 0 means no hook. A second Init keeps the registered hook and only restarts the
  // autosave interval.
  if (quitHookId_ == 0) {
    // The hook can be called after the manager is gone, so it holds a Ref and answers true when
    // that yields nothing.
    eng::Ref<EtcManager> self(this);
    quitHookId_ = eng::Engine::Get().AddWantsToQuit([self] {
      EtcManager* manager = self.TryGet();
      return manager ? manager->OnWantsToQuit() : true;
    });
  }
  lastSaveTime = Realtime();
}

void EtcManager::OnSingletonDestroy() {
  if (quitHookId_ != 0)
    if (eng::Engine* engine = eng::Engine::TryGet()) engine->RemoveWantsToQuit(quitHookId_);
  // Back to 0, so IsInitialized turns false and a later Init can register again.
  quitHookId_ = 0;
}

int EtcManager::SetOnPause(PauseListener action) {
  // Ids count up and are not handed out again after a removal, so an old id cannot remove a newer
  // listener.
  const int id = nextListenerId_++;
  OnPauseEvent.emplace_back(id, std::move(action));
  return id;
}

void EtcManager::RemoveOnPause(int id) {
  std::erase_if(OnPauseEvent, [id](const auto& entry) { return entry.first == id; });
}

// ---- Per frame ------------------------------------------------------------------------------

void EtcManager::Update() {
  // The key is read in its own frame, even when an autosave holds this frame's routine.
  UpdateAsync(eng::Time::DeltaTime(), eng::Input::GetKeyDown(eng::KeyCode::Escape)).Forget();
}

// Nobody waits for this task, so routines of several frames can be alive at once while a save
// runs. The key state comes in as an argument because it would be out of date after the wait.
eng::Task<void> EtcManager::UpdateAsync(double deltaTime, bool backPressed) {
  try {
    logStageTime += deltaTime;
    // Measured from the end of the last save: with lastSaveTime 100, a frame at 130.0 does nothing
    // yet and one at 130.1 saves.
    const double elapsed = Realtime() - lastSaveTime;
    if (elapsed > AUTO_SAVE_INTERVAL) {
      // Said once per autosave that starts: not in every frame while the root is not initialised
      // (a start-up that failed) or while one is already under way.
      if (!isSaving && RootInitialised())
        eng::Log::Info("[EtcManager] 자동 저장 시작 - 마지막 저장으로부터 {:.1f}초 경과", elapsed);
      // Returns at once while another save runs or the root is not ready, so only the routine that
      // does the saving holds back its key press.
      co_await AutoSaveAsync();
    }
    // The delay is tested after the wait: a press held back by a save is dropped if a later press
    // has started the delay meanwhile.
    if (backPressed && !isWaitBackKeyDelay) HandleBackKey();
  } catch (const eng::OperationCanceled&) {
    // Rethrown so that a cancelled task ends as cancelled and is not logged as an error by the
    // handler below.
    throw;
  } catch (...) {
    eng::LogFailure("[EtcManager] Update 중 오류 발생: ");
  }
}

void EtcManager::HandleBackKey() {
  // Started before any branch, so a press that closes nothing is followed by the delay too.
  BackKeyDelayAsync().Forget();
  PopupManager* layer = PopupManager::GetInstance();
  // Every path in this block returns: while a popup is up, the scene below never gets the press.
  if (layer && !layer->IsEmpty()) {
    // Nothing closes while the spinner shows or while the front popup may not be closed.
    if (layer->IsShowLoading()) return;
    const auto& popups = layer->Popups();
    if (!popups.empty() && popups.back()->GetPopupType() == E_PopupType::DoNotClose) return;
    layer->CloseCurrentPopup(true);
    return;
  }
  const std::string& scene = eng::Engine::Get().ActiveScene().Name();
  if (scene == "LobbyScene") {
    PopupManager::Instance()->ShowAlert(
        ScriptLocalization::AlertMsg::Msg_Exit_Game(), [] { QuitAndroid(); }, false);
  } else if (scene == "InGameScene") {
    // Nothing.
  } else {
    // Any scene other than the lobby and the stage goes back one step on the scene stack.
    SceneStackManager::Instance()->PopScene();
  }
}

eng::Task<void> EtcManager::BackKeyDelayAsync() {
  isWaitBackKeyDelay = true;
  try {
    // Unscaled, so the delay stays 0.75 real seconds when game time is slowed or stopped.
    co_await eng::Delay(BACK_KEY_DELAY_SECONDS, eng::TimeKind::Unscaled);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[EtcManager] 뒤로가기 키 대기 중 오류 발생: ");
  }
  isWaitBackKeyDelay = false;
}

// ---- Saving ----------------------------------------------------------------------------------

eng::Task<void> EtcManager::AutoSaveAsync() {
  // Nothing is awaited between this test and setting the flag, so two frames' routines on the main
  // thread cannot both get past it.
  if (isSaving) co_return;
  if (!RootInitialised()) co_return;
  isSaving = true;
  try {
    eng::Task<bool> save = GameRoot::UDS().SaveWithFileAsync();
    co_await save;
  } catch (const eng::OperationCanceled&) {
    // Cleared before leaving, or every later autosave would stop at the first test. lastSaveTime
    // stays as it was, so a later frame tries again without a new interval.
    isSaving = false;
    throw;
  } catch (...) {
    eng::LogFailure("[EtcManager] 게임 데이터 비동기 저장 중 오류 발생: ");
    // A failed background save is tried once more at once, this time blocking.
    SaveSync();
  }
  isSaving = false;
  // Moved after a failure as well, so the next attempt comes an interval later and not in the next
  // frame.
  lastSaveTime = Realtime();
  eng::Log::Info("[EtcManager] 자동 저장 완료 - Time: {}", lastSaveTime);
}

bool EtcManager::SaveSync() {
  // Without an initialised root there is no record to write. That counts as success, so quitting
  // during start-up does not set finalSaveFailed_.
  if (!RootInitialised()) return true;
  try {
    GameRoot::UDS().SaveNow();
    eng::Log::Info("[EtcManager] 동기 저장 완료");
    return true;
  } catch (...) {
    eng::LogFailure("[EtcManager] 게임 데이터 동기 저장 중 오류 발생: ");
    return false;
  }
}

bool EtcManager::OnWantsToQuit() {
  eng::Log::Info("[EtcManager] 게임 종료 요청 - 최종 저장 시작");
  if (SaveSync()) {
    eng::Log::Info("[EtcManager] 게임 종료 요청 - 최종 저장 완료");
  } else {
    // The stored file keeps its last good content; the program ends with a failure.
    finalSaveFailed_ = true;
    eng::Log::Error("[EtcManager] 게임 종료 요청 - 최종 저장 실패");
  }
  // True whatever the save did: a failure is kept in finalSaveFailed_ and does not stop the quit.
  return true;
}

// ---- Pause and resume ------------------------------------------------------------------------

void EtcManager::OnApplicationPause(bool paused) {
  // Stored before it is let go, so PauseRoutine can show its progress; the next pause or resume
  // replaces it.
  pauseRoutine_ = OnPauseAsync(paused);
  pauseRoutine_.Forget();
}

eng::Task<void> EtcManager::OnPauseAsync(bool paused) {
  // A copy, because a listener may add or remove listeners while it runs. Such a change counts
  // from the next pause or resume; one removed during this round is still told.
  const auto listeners = OnPauseEvent;
  for (const auto& [id, listener] : listeners) {
    // Caught for each listener, so one that throws keeps neither the others nor the save from
    // running.
    try {
      if (listener) listener(paused);
    } catch (...) {
      eng::LogFailure("[EtcManager] A pause listener failed: ");
    }
  }
  if (paused) {
    // A failing heartbeat or bot step is logged; the notifications and the save still follow.
    try {
      Heartbeat();
    } catch (...) {
      eng::LogFailure("[EtcManager] 앱 일시정지 중 오류 발생: ");
    }
    try {
      eng::Task<void> step = BotPauseStep ? BotPauseStep() : BotsOnGamePause();
      // Awaited before the save, so what the step has changed in the record by then is written
      // with it.
      co_await step;
    } catch (const eng::OperationCanceled&) {
      throw;
    } catch (...) {
      eng::LogFailure("[EtcManager] 앱 일시정지 중 오류 발생: ");
    }
    // Catches its own failures, so the save below is reached in any case.
    ScheduleNotifications();
    eng::Log::Info("[EtcManager] 앱 일시정지 - 데이터 저장 시작");
    SaveSync();
    co_return;
  }
  // A new foreground stretch begins; the next heartbeat reports only the time from here on.
  logStageTime = 0;
  try {
    sdk::Notifications::Current().CancelAll();
  } catch (...) {
    eng::LogFailure("[EtcManager] 푸시 알림 초기화 중 오류 발생: ");
  }
  try {
    eng::Task<void> step = BotResumeStep ? BotResumeStep() : BotsOnGameResume();
    co_await step;
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[EtcManager] 앱 복귀 중 오류 발생: ");
  }
}

void EtcManager::Heartbeat() {
  if (logStageTime < HEARTBEAT_MIN_SECONDS) return;
  // The count needs the record, but the event below is sent without it too.
  if (RootInitialised()) GameRoot::UDS().AddRecordCount(E_RecordCountKeys::HeartBeartCount, 1);
  // The cast drops the fraction: 75.8 seconds are sent as 75.
  Const::SendLog("heart_beat", {OvParameter("time", static_cast<int>(logStageTime))}, true, true);
}

void EtcManager::ScheduleNotifications() {
  try {
    if (!RootInitialised()) return;
    UserDataSystem& uds = GameRoot::UDS();
    UserData& ud = uds.GetUD();
    sdk::ILocalNotifications& push = sdk::Notifications::Current();
    const eng::DateTime now = TimeSystem::GetCurTime();

    // No shield.
    const double shields = uds.GetItemCount(E_ItemType::Shield).ToDouble();
    // Strictly above the limit: 20 stars bring no reminder, 21 stars without a shield do.
    if (ud.StarCount > NO_SHIELD_STAR_COUNT && shields <= 0) {
      const std::string title = Translate("Push/Title_No_Shield"), text = Translate("Push/Desc_No_Shield");
      if (title.empty() || text.empty()) {
        eng::Log::Warning("[EtcManager] 방패 없음 푸시 다국어 키를 찾을 수 없습니다.");
      } else {
        push.Send({title, text, NO_SHIELD_DELAY_SECONDS, "icon_0", "", ""});
        eng::Log::Info("[EtcManager] 방패 없음 푸시 예약 (StarCount: {}, ShieldCount: {})", ud.StarCount, shields);
      }
    }

    // Full dice.
    const auto dice = uds.GetItemCount(E_ItemType::Dice).ToInt64();
    const int cap = Balancing::GetMaxDiceCount();
    // The full time is counted from the last regeneration, so a time still at MinValue gives
    // nothing to count from. A stock at or above the cap needs no reminder.
    if (dice < cap && ud.LastDiceRegenTime.Ticks() != eng::DateTime::MinValue.Ticks()) {
      const int recharge = Balancing::GetRechargeDiceCount();
      if (recharge > 0) {
        // A part step still takes a whole interval: with cap 50, 43 dice and 5 per recharge, 7 / 5
        // rounds up to 2 intervals after LastDiceRegenTime. The casts matter, since integer
        // division would give 1.
        const double steps = std::ceil(static_cast<double>(cap - dice) / static_cast<double>(recharge));
        const eng::DateTime full = ud.LastDiceRegenTime.AddMinutes(steps * UserDataSystem::DICE_REGEN_MINUTES);
        const double delay = (full - now).TotalSeconds();
        // Zero or less means the last recharge is already due although the count does not show it
        // yet.
        if (delay > 0) {
          const std::string title = Translate("Push/Title_Full_Dice"), text = Translate("Push/Desc_Full_Dice");
          if (title.empty() || text.empty()) {
            eng::Log::Warning("[EtcManager] 주사위 풀충전 푸시 다국어 키를 찾을 수 없습니다.");
          } else {
            push.Send({title, text, delay, "icon_0", "", ""});
            eng::Log::Info("[EtcManager] 주사위 풀충전 푸시 예약 (현재: {}/{}, 10분당 {}개 재생, {:.1f}분 후)", dice,
                           cap, recharge, delay / 60.0);
          }
        }
      }
    }

    // New event: when the running mini game ends, the next one starts.
    IEventService* events = IEventService::Current();
    auto current = events ? events->GetCurrentEvent(E_EventType::Event_MiniGame, true) : nullptr;
    // From here on a missing piece ends the whole method. That works because this is the last
    // reminder; one added below would be skipped as well.
    if (!current) return;
    const EventRecord* record = CurrentRecord(ud, current->event_key);
    if (!record) return;
    const double delay = (record->EndDate - now).TotalSeconds();
    if (delay <= 0) return;
    auto next = NextEvent(ud, E_EventType::Event_MiniGame);
    if (!next) return;
    const std::string title = Translate("Push/Title_New_Event"), text = Translate("Push/Desc_New_Event");
    if (title.empty() || text.empty()) {
      eng::Log::Warning("[EtcManager] 새 이벤트 시작 푸시 다국어 키를 찾을 수 없습니다.");
      return;
    }
    push.Send({title, text, delay, "icon_0", "", ""});
    // The name comes from the next event's key: "abc" gives "Push_abc.jpg", so the picture has to
    // be stored under that name.
    const auto picture = eng::Environment::Get().Folders().PersistentDataPath() / ("Push_" + next->event_key + ".jpg");
    push.SendBigPicture({title, text, text, delay, picture, true});
    eng::Log::Info("[EtcManager] 새 이벤트 시작 푸시 예약 (현재: {}, 다음: {}, {:.1f}시간 후)", current->event_key,
                   next->event_key, delay / 3600.0);
  } catch (...) {
    // A failure drops the reminders not yet sent but does not reach the pause routine.
    eng::LogFailure("[EtcManager] 푸시 알림 요청 중 오류 발생: ");
  }
}

// ---- Leaving -----------------------------------------------------------------------------------

void EtcManager::QuitAndroid() { QuitAndroidAsync().Forget(); }

// Static and without use of any member, so the wait does not depend on the manager staying alive.
eng::Task<void> EtcManager::QuitAndroidAsync() {
  try {
    co_await eng::DelayFrame(8);
    // On the desktop the application going to the back is the engine's pause.
    eng::Engine::Get().SetPaused(true);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[EtcManager] 안드로이드 종료 중 오류 발생: ");
  }
}
