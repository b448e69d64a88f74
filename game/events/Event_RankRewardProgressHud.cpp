/*
 * Shows the reward track on the stage for a moment whenever the player gains the rank event's
 * item. Start hides the overlay by alpha and polls for the event's record; AutoInitialize then
 * sets up the bar and subscribes to the item count and to the bar's completion. From there a rise
 * in the count leads through ShowAndCheck to the bar, and the bar's completion leads through
 * HideAfterAnimation back to inactive. The coroutines are static and take a handle, which they
 * test after each wait because the scene may have gone meanwhile.
 */
#include "game/events/Event_RankRewardProgressHud.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/time/NumberFormat.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventRecord.h"
#include "game/core/ItemTypeExtensions.h"
#include "game/core/UserDataSystem.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "game/events/RankRewardProgress.h"
#include "game/ui/PopupManager.h"

#include <fmt/format.h>

namespace {

// The rank event's record, when the slot has a current event with one.
EventRecord* CurrentRankRecord() {
  // Null covers both cases, no current event and an event without a record, so the waiting loop
  // needs a single test.
  std::shared_ptr<GameData::EventData> current = EventHelper::GetCurrentEvent(E_EventType::Event_Rank, true);
  if (!current) return nullptr;
  return EventHelper::GetEventRecord(current->event_key);
}

// Without a popup manager the layer counts as empty, so the overlay is not held back forever.
bool PopupLayerEmpty() {
  PopupManager* popups = PopupManager::Instance();
  return !popups || popups->IsEmpty();
}

}  // namespace

void Event_RankRewardProgressHud::Start() {
  anim = GetGameObject().GetComponent<eng::TweenAnimation>();
  // Unseen while it waits for the rank event (a new player has none yet): it shows once it knows
  // whether it stays visible or waits for a reward.
  SetSeen(false);
  WaitForRecord(eng::Ref<Event_RankRewardProgressHud>(this)).Forget();
}

// An object without a canvas group is already fully visible, so showing it needs no work; the
// group is added the first time it is hidden.
void Event_RankRewardProgressHud::SetSeen(bool seen) {
  eng::CanvasGroup* group = GetGameObject().GetComponent<eng::CanvasGroup>();
  if (!group && seen) return;
  if (!group) group = &GetGameObject().AddComponent<eng::CanvasGroup>();
  group->SetAlpha(seen ? 1.f : 0.f);
}

void Event_RankRewardProgressHud::OnDestroy() {
  countSubscription_.Dispose();
  completedSubscription_.Dispose();
}

eng::Task<void> Event_RankRewardProgressHud::WaitForRecord(eng::Ref<Event_RankRewardProgressHud> self) {
  // Unscaled time, so a paused game does not stretch the limit.
  const double start = eng::Time::Unscaled();
  while (!CurrentRankRecord()) {
    // On timeout the overlay goes inactive and stays uninitialized, with no subscription made;
    // this coroutine does not try again.
    if (eng::Time::Unscaled() - start >= RECORD_WAIT_SECONDS) {
      eng::Log::Warning("[Event_RankRewardProgressHud] Timeout waiting for EventRecord. Event may not be active yet.");
      self->GetGameObject().SetActive(false);
      co_return;
    }
    co_await eng::NextFrame();
    if (!self) co_return;
  }
  self->AutoInitialize();
}

void Event_RankRewardProgressHud::AutoInitialize() {
  // A second pass would initialize the bar again and replace both subscriptions.
  if (isInitialized) {
    eng::Log::Warning("[Event_RankRewardProgressHud] Already initialized");
    return;
  }
  std::shared_ptr<GameData::EventData> current = EventHelper::GetCurrentEvent(E_EventType::Event_Rank, true);
  if (!current) {
    eng::Log::Error("[Event_RankRewardProgressHud] No active Event_Rank found");
    return;
  }
  const std::string key = current->event_key;
  EventRecord* record = EventHelper::GetEventRecord(key);
  if (!record) {
    eng::Log::Error("[Event_RankRewardProgressHud] EventRecord not found for key: " + key);
    return;
  }
  // Identifier and version together name one run of the event: id "rank" with version 3 gives
  // "rank_v3". The bar and the count subscription must use the same text.
  const std::string fullId = fmt::format("{0}_v{1}", record->EventId, record->EventVersion);
  eng::Log::Info("[Event_RankRewardProgressHud] Auto-initializing with eventKey=" + key + ", fullEventId=" + fullId +
                 ", using E_ItemType.Event_Rank (auto-resolved)");
  RankRewardProgress* bar = rewardProgressComponent.TryGet();
  // The bar is initialized before the count is watched, because a rise in the count ends in a
  // reward check on it.
  if (bar) bar->Initialize(fullId, false);
  const E_ItemType item = ItemTypeExtensions::Resolve(E_ItemType::Event_Rank);
  // The listeners hold a handle on this component: a quiet-period timer or the child bar's subject
  // can outlive it by a moment when the scene goes.
  const eng::Ref<Event_RankRewardProgressHud> self(this);
  countSubscription_ = UserDataSystem::Current()
                           .Reactive.GetEventItem(fullId, item)
                           .Throttle(QUIET_SECONDS, eng::TimeKind::Unscaled)
                           .Subscribe([self](const LargeNumber& value) {
                             if (Event_RankRewardProgressHud* hud = self.TryGet()) hud->OnItemCount(value);
                           });
  if (bar)
    completedSubscription_ = bar->OnAnimationCompleted.Subscribe([self](const bool&) {
      if (Event_RankRewardProgressHud* hud = self.TryGet()) hud->OnRewardAnimationCompleted();
    });
  // Alpha goes back to 1 before the object may be deactivated. From here on visibility depends on
  // the active state alone, so a later SetActive(true) is enough to show it.
  SetSeen(true);
  if (!startActive) {
    GetGameObject().SetActive(false);
    eng::Log::Info("[Event_RankRewardProgressHud] Set to inactive (auto-show on reward)");
  } else {
    eng::Log::Info("[Event_RankRewardProgressHud] Staying active (always visible)");
  }
  isInitialized = true;
  eng::Log::Info("[Event_RankRewardProgressHud] Auto-initialization completed");
}

// The mark starts at -1, meaning no value yet. If 40 arrives first it only becomes the mark; 45
// then shows the overlay; a drop to 30 is ignored and the mark stays at 45, so 44 does nothing and
// 46 shows it again.
void Event_RankRewardProgressHud::OnItemCount(const LargeNumber& value) {
  eng::Log::Info("[Event_RankRewardProgressHud] Item count: {0} (previous: {1})", value.ToString(),
                 previousItemCount.ToString());
  if (previousItemCount == LargeNumber(-1)) {
    previousItemCount = value;
    eng::Log::Info("[Event_RankRewardProgressHud] Initial subscription, skipping UI activation");
    return;
  }
  if (!(value > previousItemCount)) return;
  previousItemCount = value;
  ShowAndCheck(eng::Ref<Event_RankRewardProgressHud>(this)).Forget();
}

eng::Task<void> Event_RankRewardProgressHud::ShowAndCheck(eng::Ref<Event_RankRewardProgressHud> self) {
  if (!self) co_return;
  // An overlay that is already visible, or always visible, skips the waiting and goes straight to
  // the reward check.
  if (!self->startActive && !self->GetGameObject().ActiveSelf()) {
    eng::Log::Info("[Event_RankRewardProgressHud] Waiting for popups to close...");
    // The layer is polled every frame, so the overlay appears on the frame in which it is first
    // found empty.
    while (!PopupLayerEmpty()) {
      co_await eng::NextFrame();
      if (!self) co_return;
    }
    eng::Log::Info("[Event_RankRewardProgressHud] Popups closed, showing UI");
    self->GetGameObject().SetActive(true);
    // The hide played the tween backwards: the showing plays it forwards again.
    if (eng::TweenAnimation* tween = self->anim.TryGet()) tween->PlayForward();
    if (self->delayBeforeAnimation > 0) {
      eng::Log::Info("[Event_RankRewardProgressHud] Waiting {0}s before animation...",
                     eng::FormatNumber(self->delayBeforeAnimation, "0.##"));
      co_await eng::Delay(self->delayBeforeAnimation, eng::TimeKind::Unscaled);
      if (!self) co_return;
    }
  }
  // Reached by both routes: at once when visible, or after the popups and the delay when it had to
  // be shown first.
  if (RankRewardProgress* bar = self->rewardProgressComponent.TryGet()) bar->TriggerRewardCheck();
}

void Event_RankRewardProgressHud::OnRewardAnimationCompleted() {
  if (startActive) return;
  eng::Log::Info("[Event_RankRewardProgressHud] Reward animation completed, hiding UI");
  HideAfterAnimation(eng::Ref<Event_RankRewardProgressHud>(this)).Forget();
}

// The overlay rests for 1 s, shrinks for 0.25 s and goes inactive about 1.25 s after the bar
// finished.
eng::Task<void> Event_RankRewardProgressHud::HideAfterAnimation(eng::Ref<Event_RankRewardProgressHud> self) {
  co_await eng::Delay(HIDE_WAIT_SECONDS, eng::TimeKind::Unscaled);
  if (!self) co_return;
  if (eng::TweenAnimation* tween = self->anim.TryGet()) tween->PlayBackwards();
  co_await eng::Delay(HIDE_SECONDS, eng::TimeKind::Unscaled);
  if (!self) co_return;
  self->GetGameObject().SetActive(false);
}

Event_RankRewardProgressHud& Event_RankRewardProgressHud::Build(eng::Transform& parent) {
  eng::RectTransform& root = eng::RectTransform::Create(NAME, &parent);
  root.SetSizeDelta({700.f, 150.f});
  root.SetAnchoredPosition({0.f, 520.f});
  root.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.15f, 0.12f, 0.3f, 0.85f));
  RankRewardProgress& bar = RankRewardProgress::Build(root, {0.f, 0.f});
  bar.GetTransform().SetLocalScale({3.6f, 3.6f, 1.f});
  // The scale is set to zero before the tween is made, so playing forwards grows the overlay and
  // playing backwards shrinks it. The duration is HIDE_SECONDS, the same value HideAfterAnimation
  // waits for: a longer tween would be cut off by the deactivation. It ignores the time scale, as
  // that wait does.
  auto& tween = root.GetGameObject().AddComponent<eng::TweenAnimation>([](eng::GameObject& go) {
    go.GetTransform().SetLocalScale({0.f, 0.f, 1.f});
    return eng::Tweens::Scale(go.GetTransform(), eng::Vector3(1.f, 1.f, 1.f), static_cast<float>(HIDE_SECONDS))
        .SetUpdate(true);
  });
  tween.autoPlay = true;
  auto& hud = root.GetGameObject().AddComponent<Event_RankRewardProgressHud>();
  // ShowAndCheck and AutoInitialize reach the bar through this handle, so it is set before the
  // component starts.
  hud.rewardProgressComponent = &bar;
  return hud;
}
