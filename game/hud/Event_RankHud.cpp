/*
 * Runs the rank race behind its button as well as showing it. InitializeEvent binds the event and
 * its record, then Init awaits the cycle check, starts two timers and opens the button for clicks;
 * RetryInitialization covers a record that arrives late. The coroutines are started without being
 * awaited, so each keeps a reference to the component and tests it after waiting. The flag
 * isInitialized gates both clicks and the check at the cycle's reset.
 */
#include "game/hud/Event_RankHud.h"

#include "engine/core/DescribeException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/reactive/Observables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/ItemTypeExtensions.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "game/events/EventWidgets.h"
#include "game/events/Event_RankUtils.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/TimeLeftText.h"

#include <fmt/format.h>

#include <exception>

void Event_RankHud::Awake() {
  eventType = E_EventType::Event_Rank;
  EventHudBase::Awake();
}

void Event_RankHud::Start() {
  EventHudBase::Start();
  if (!isInitialized) RetryInitialization().Forget();
}

void Event_RankHud::OnDestroy() {
  // The timers stop before the base is torn down. Coroutines already under way are not cancelled
  // here; they find out through their own reference that the component is gone.
  updateRankDisposable.Dispose();
  updateUIDisposable.Dispose();
  countSubscription_.Dispose();
  EventHudBase::OnDestroy();
}

// Replaces the base's binding: the item type is fixed to Event_Rank instead of being derived from
// the event key.
void Event_RankHud::InitializeEvent() {
  std::shared_ptr<GameData::EventData> row = EventHelper::GetCurrentEvent(eventType, true);
  if (!row) {
    eng::Log::Error("[Event_RankHud] No active event found for eventType: {0}", EnumToString(eventType));
  } else {
    // Stored before the record is looked up, because RetryInitialization needs the key to look for
    // a record that is not there yet.
    eventKey = row->event_key;
    if (EventRecord* record = EventHelper::GetEventRecord(eventKey)) {
      // The id joins event and version, so a new version counts as a separate instance: id 12 at
      // version 3 gives "12_v3".
      fullEventId = fmt::format("{0}_v{1}", record->EventId, record->EventVersion);
      OnEventInitialized(*record, E_ItemType::Event_Rank);
    } else {
      eng::Log::Warning("[Event_RankHud] Event record not found yet for " + eventKey +
                        ", initialization will be retried");
    }
  }
  UpdateLeftTime();
}

void Event_RankHud::OnEventInitialized(EventRecord&, E_ItemType itemType) {
  const E_ItemType item = ItemTypeExtensions::Resolve(itemType);
  // This subscription feeds the log alone; the rank label is filled by UpdateRankUI.
  countSubscription_.Dispose();
  countSubscription_ =
      UserDataSystem::Current().Reactive.GetEventItem(fullEventId, item).Subscribe([](const LargeNumber& count) {
        eng::Log::Info("[Event_RankHud] Event item count changed: {0}", count.ToString());
      });
  Init().Forget();
}

eng::Task<void> Event_RankHud::RetryInitialization() {
  eng::Ref<Event_RankHud> self(this);
  // The first check comes at once and the others 0.5 s apart, so the tenth falls about 4.5 s after
  // the start. An empty key counts as a failed check.
  for (int i = 0; i < RETRY_COUNT; ++i) {
    if (!self || self->isInitialized) co_return;
    if (!self->eventKey.empty() && EventHelper::GetEventRecord(self->eventKey)) {
      self->InitializeEvent();
      co_return;
    }
    co_await eng::Delay(RETRY_SECONDS, eng::TimeKind::Unscaled);
  }
}

eng::Task<void> Event_RankHud::Init() {
  eng::Ref<Event_RankHud> self(this);
  // Clicks are refused and the old timers stopped for as long as the cycle check runs, so no rank
  // update works on a league that is still being set up.
  isInitialized = false;
  updateRankDisposable.Dispose();
  updateUIDisposable.Dispose();
  std::exception_ptr failure;
  try {
    co_await Event_RankUtils::CheckAndInitialize();
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    // Kept rather than logged here, so that the test of self comes first: a button destroyed
    // during the wait ends without an error message.
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    eng::Log::Error("[Event_RankHud] Initialization failed: " + eng::DescribeException(failure) + "\nStackTrace: ");
    co_return;
  }
  // A tick that finds the button inactive in the hierarchy is skipped, not made up for later. Both
  // timers test self first, as a tick may outlive the component.
  updateRankDisposable =
      eng::Observables::Interval(UPDATE_RANK_SECONDS, eng::TimeKind::Unscaled).Subscribe([self](const long&) {
        if (self && self->GetGameObject().ActiveInHierarchy()) self->UpdateRank().Forget();
      });
  updateUIDisposable =
      eng::Observables::Interval(UPDATE_UI_SECONDS, eng::TimeKind::Unscaled).Subscribe([self](const long&) {
        if (self && self->GetGameObject().ActiveInHierarchy()) self->UpdateRankUI();
      });
  UpdateRankUI();
  UpdateLeftTime();
  // Set last: the UpdateLeftTime call above therefore starts no second cycle check even when no
  // time is left, and clicks wait until both labels are filled.
  isInitialized = true;
}

eng::Task<void> Event_RankHud::UpdateRank() {
  eng::Ref<Event_RankHud> self(this);
  try {
    // Owed bots join before the ranking is computed, so the new ranks include them.
    co_await Event_RankUtils::CheckAndAddBotUsers();
    Event_RankUtils::UpdateRanking();
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::Log::Error("[Event_RankHud] Update rank failed: " + eng::DescribeException(std::current_exception()) +
                    "\nStackTrace: ");
  }
  // Also reached after a logged failure, so the label still shows whatever rank can be read.
  if (self) self->UpdateRankUI();
}

void Event_RankHud::UpdateRankUI() {
  std::string text = "-";
  try {
    const int rank = Event_RankUtils::GetMyRank();
    // Ranks count from 1; zero, a negative value or an exception leaves the dash.
    if (rank > 0) text = std::to_string(rank);
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Event_RankHud] Rank not known: ") + e.what());
  }
  if (eng::Text* label = rankText.TryGet()) label->SetText(text);
}

void Event_RankHud::UpdateLeftTime() {
  const eng::TimeSpan left = Event_RankUtils::GetTimeUntilNextReset();
  SetLeftTimeText(TimeLeftText::Format(left));
  if (left.Ticks() <= 0 && isInitialized) RefreshRankingData().Forget();
}

// Unlike Init, this leaves isInitialized and the timers alone, so a failed check keeps the button
// usable and the next UpdateLeftTime with no time left tries again.
eng::Task<void> Event_RankHud::RefreshRankingData() {
  eng::Ref<Event_RankHud> self(this);
  try {
    co_await Event_RankUtils::CheckAndInitialize();
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::Log::Error("[Event_RankHud] RefreshRankingData failed: " + eng::DescribeException(std::current_exception()));
    co_return;
  }
  if (self) self->UpdateRankUI();
}

void Event_RankHud::ExecuteOnClick() {
  if (!isInitialized) {
    eng::Log::Warning("[Event_RankHud] Not initialized yet, click ignored");
    return;
  }
  EventHudBase::ExecuteOnClick();
}

Event_RankHud& Event_RankHud::Attach(eng::GameObject& buttonObject) {
  eng::Transform& t = buttonObject.GetTransform();
  // Under the badge: the time left on its tag, then the player's rank on its own.
  eng::Text& time = EventWidgets::AddTag(t, LEFT_TIME_TEXT_NAME, {0.f, TIME_TAG_Y}, TIME_TAG_SIZE, TAG_FONT_SIZE);
  eng::Text& rank = EventWidgets::AddTag(t, RANK_TEXT_NAME, {0.f, COUNTER_Y}, {100.f, 32.f}, TAG_FONT_SIZE);
  rank.SetText("-");
  const bool wasActive = buttonObject.ActiveSelf();
  buttonObject.SetActive(false);
  auto& hud = buttonObject.AddComponent<Event_RankHud>();
  hud.button = buttonObject.GetComponent<eng::Button>();
  hud.rankText = &rank;
  hud.leftTimeText = &time;
  buttonObject.SetActive(wasActive);
  return hud;
}
