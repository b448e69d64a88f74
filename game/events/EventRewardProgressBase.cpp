/*
 * Drives a bar that fills with an item count, grants the reward of each stage reached and then
 * shows the rewards in a popup. After Initialize, a count change or TriggerRewardCheck starts
 * ProcessRewardInBackground, which lets one pass at a time through, plays and grants the stages in
 * AnimateProgressOnly, and hands pendingRewardsQueue to ShowRewardPopupsIfNeeded. Passes share
 * isProcessingRewards, the animator and that queue. Granting happens before the popup, so losing
 * the popup does not lose the reward.
 */
#include "game/events/EventRewardProgressBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/EnumTable.h"
#include "game/core/UserDataSystem.h"
#include "game/data/RewardData.h"
#include "game/events/EventWidgets.h"
#include "game/events/ProgressAnimator.h"
#include "game/ui/AtlasManager.h"
#include "game/ui/Item_Article.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPrefabs.h"
#include "game/ui/Q.h"

#include <exception>
#include <utility>

namespace {

std::string Bracket(const std::string& prefix) { return "[" + prefix + "] "; }

}  // namespace

void EventRewardProgressBase::Awake() { EnsureAnimator(); }

// Makes the animator once, from whatever widgets are set at that moment; absent ones are passed as
// null. Later calls keep the existing animator, so widgets changed afterwards do not reach it.
void EventRewardProgressBase::EnsureAnimator() {
  if (progressAnimator) return;
  Item_Article* reward = rewardIcon.TryGet();
  progressAnimator = std::make_shared<ProgressAnimator>(progressSlider.TryGet(),
                                                        reward ? &reward->GetTransform() : nullptr, countText.TryGet());
}

void EventRewardProgressBase::OnDestroy() {
  // Ends the subscription first, so no count change starts another pass on the animator disposed
  // next.
  itemSubscription_.Dispose();
  if (progressAnimator) progressAnimator->Dispose();
}

void EventRewardProgressBase::Initialize(const std::string& eventId, bool autoSubscribe) {
  const std::string prefix = GetDebugPrefix();
  // A second call is ignored altogether, including its event id, so the bar is not subscribed
  // twice.
  if (isInitialized) {
    eng::Log::Warning(Bracket(prefix) + "Already initialized");
    return;
  }
  // The widgets are set after the component is added: the animator is made with them here.
  progressAnimator.reset();
  EnsureAnimator();
  // Must be set before the subscription below, which uses it to pick the instance's item stream.
  fullEventId = eventId;
  const E_ItemType type = GetItemType();
  if (eng::Image* icon = coinIcon.TryGet())
    if (AtlasManager* atlases = AtlasManager::GetInstance()) icon->SetSprite(atlases->GetItemSprite(type, {}));
  if (autoSubscribe) {
    // The callback holds a checked reference, as it may fire once the bar is gone. Throttling on
    // unscaled time keeps bursts of changes from starting a check apiece, independent of the
    // game's time scale.
    eng::Ref<EventRewardProgressBase> self(this);
    itemSubscription_ = UserDataSystem::Current()
                            .Reactive.GetEventItem(fullEventId, type)
                            .Throttle(QUIET_SECONDS, eng::TimeKind::Unscaled)
                            .Subscribe([self, prefix](const LargeNumber& count) {
                              if (!self) return;
                              eng::Log::Info("[{0}] Item count changed: {1}", prefix, count.ToString());
                              self->ProcessRewardInBackground().Forget();
                            });
  }
  InitializeUI();
  // Set last, so TriggerRewardCheck refuses to run until the animator and widgets show their first
  // values.
  isInitialized = true;
  eng::Log::Info(Bracket(prefix) + "Initialized");
}

// Shows the present progress at once, without animation. Stages already reached are not granted
// here; that waits for the next check.
void EventRewardProgressBase::InitializeUI() {
  EnsureAnimator();
  const LargeNumber total = UserDataSystem::Current().GetItemCount(GetItemType());
  const LargeNumber progress = GetCurrentProgress(total);
  const int need = GetNeedCount();
  RewardPtr reward = GetRewardData();
  progressAnimator->SetImmediate(progress, need);
  if (Item_Article* icon = rewardIcon.TryGet(); icon && reward) icon->SetItem(*reward);
}

// Starts the same pass as a count change, for owners that initialized without autoSubscribe or
// want a check at a chosen moment. The task is not awaited.
void EventRewardProgressBase::TriggerRewardCheck() {
  if (!isInitialized) {
    eng::Log::Warning(Bracket(GetDebugPrefix()) + "Not initialized yet");
    return;
  }
  ProcessRewardInBackground().Forget();
}

eng::Task<void> EventRewardProgressBase::ProcessRewardInBackground() {
  const std::string prefix = GetDebugPrefix();
  EnsureAnimator();
  // A local shared pointer keeps the animator alive across the suspensions below, even if the
  // member is replaced.
  std::shared_ptr<ProgressAnimator> animator = progressAnimator;
  eng::Log::Info("[{0}] ProcessRewardInBackground called! isProcessing={1}, IsAnimating={2}", prefix,
                 isProcessingRewards, animator->IsAnimating());
  try {
    // Waits both for another pass and for an animation still running, checking once per frame. A
    // late request is thus delayed, not dropped, and then works with the count read after the
    // wait.
    if (isProcessingRewards || animator->IsAnimating()) {
      eng::Log::Info(Bracket(prefix) + "Already processing/animating, waiting...");
      const double since = eng::Engine::Get().Time();
      while (true) {
        if (!isProcessingRewards && !animator->IsAnimating()) break;
        // A stuck pass cannot block the bar forever: past the limit the waiter clears the flag and
        // goes on. Should the earlier pass still move, the index check in AnimateProgressOnly
        // keeps a stage from being paid twice.
        if (eng::Engine::Get().Time() - since > WAIT_LIMIT_SECONDS) {
          eng::Log::Error(Bracket(prefix) + "Wait timeout! Force processing...");
          isProcessingRewards = false;
          break;
        }
        co_await eng::NextFrame();
      }
      eng::Log::Info(Bracket(prefix) + "Wait completed, now processing...");
    }
    // Nothing suspends between the last check and this line, so when several waiters resume in the
    // same frame, one takes the flag and the others keep waiting.
    isProcessingRewards = true;
    const LargeNumber total = UserDataSystem::Current().GetItemCount(GetItemType());
    co_await AnimateProgressOnly(total);
    co_await ShowRewardPopupsIfNeeded();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // Cleared before the rethrow as well, or a cancelled pass would leave later ones waiting for
    // the time limit. Cancellation travels on to the caller, while other failures end here in the
    // log.
    isProcessingRewards = false;
    if (eng::IsCancellation(error)) std::rethrow_exception(error);
    eng::LogFailure("[" + prefix + "] ProcessRewardInBackground error: ", error);
  }
  isProcessingRewards = false;
  eng::Log::Info(Bracket(prefix) + "ProcessRewardInBackground finished!");
}

// Repeats check, animate and grant until no stage is left, then moves the bar to the remaining
// progress. The count is taken by value because it is refreshed each round and must outlive the
// suspensions.
eng::Task<void> EventRewardProgressBase::AnimateProgressOnly(LargeNumber totalCount) {
  const std::string prefix = GetDebugPrefix();
  std::shared_ptr<ProgressAnimator> animator = progressAnimator;
  const E_ItemType itemType = GetItemType();
  bool hasAnyAnimation = false;
  std::vector<GameData::RewardData> collected;
  eng::Log::Info("[{0}] AnimateProgressOnly started! TotalCount={1}, RewardIdx={2}", prefix, totalCount.ToString(),
                 GetRewardIndex());
  std::exception_ptr failure;
  try {
    int loopCount = 0;
    // The bound stops a chain of stages from keeping the pass going without end; what was
    // collected so far is still saved and shown.
    for (; loopCount < MAX_LOOPS; ++loopCount) {
      eng::Log::Info("[{0}] Loop iteration {1}: TotalCount={2}, RewardIdx={3}", prefix, loopCount,
                     totalCount.ToString(), GetRewardIndex());
      const StageList stages = CheckRewardsWithoutSave();
      if (stages.empty()) {
        eng::Log::Info(Bracket(prefix) + "No more rewards, updating progress UI only");
        // The start signal is sent once per pass, however many rounds follow. The flag also
        // decides whether the completion signal is sent at the end.
        if (!hasAnyAnimation) {
          hasAnyAnimation = true;
          OnAnimationStarted.OnNext(true);
          eng::Log::Info(Bracket(prefix) + "Animation started (progress only)!");
        }
        co_await UpdateProgressUIAsync(totalCount);
        eng::Log::Info(Bracket(prefix) + "Progress UI updated, breaking loop");
        break;
      }
      if (!hasAnyAnimation) {
        hasAnyAnimation = true;
        OnAnimationStarted.OnNext(true);
        eng::Log::Info(Bracket(prefix) + "Animation started (with rewards)!");
      }
      eng::Log::Info("[{0}] Found {1} reward(s), processing animations...", prefix, stages.size());
      for (const std::shared_ptr<IRewardStageData>& stage : stages) {
        eng::Log::Info("[{0}] Animating reward stage: RewardIdx {1}→{2}, NeedCount={3}", prefix,
                       stage->GetRewardIdxBefore(), stage->GetRewardIdxAfter(), stage->GetStageNeedCount());
        co_await AnimateRewardStageAsync(stage);
        eng::Log::Info(Bracket(prefix) + "Reward animation complete!");
        // Another bar of the instance may have paid this stage meanwhile: only the bar that moves
        // the saved index past the stage grants it.
        if (GetRewardIndex() != stage->GetRewardIdxBefore()) {
          eng::Log::Warning("[{0}] Stage {1} was already collected; its reward is not granted again", prefix,
                            stage->GetRewardIdxBefore());
          continue;
        }
        // The index moves before the reward is added, with no suspension since the comparison
        // above, so a second bar sees the new index and skips the stage.
        SetRewardIndex(stage->GetRewardIdxAfter());
        // A stage without a reward still advances the index; it just adds nothing to the inventory
        // or the popup.
        if (const RewardPtr& reward = stage->GetCurrentReward()) {
          UserDataSystem::Current().AddItem(*reward);
          // Saves without the file for each stage; the single file write follows once the loop has
          // ended.
          UserDataSystem::Current().Save(false);
          collected.push_back(*reward);
        }
      }
      const std::shared_ptr<IRewardStageData>& last = stages.back();
      // Uses the index after the last stage. With stages 0→1 and 1→2 the bar ends on the progress
      // and need of index 2.
      const LargeNumber progress = GetCurrentProgressAtIndex(totalCount, last->GetRewardIdxAfter());
      const int need = GetNeedCountAtIndex(last->GetRewardIdxAfter());
      eng::Log::Info("[{0}] Animating final progress: {1}/{2} (RewardIdx={3})", prefix, progress.ToString(), need,
                     last->GetRewardIdxAfter());
      co_await animator->AnimateToAsync(progress, need);
      eng::Log::Info(Bracket(prefix) + "Final progress animation complete!");
      // Read again because items may have arrived during the animations, or been among the
      // rewards. The next round then checks for stages this opened.
      totalCount = UserDataSystem::Current().GetItemCount(itemType);
      eng::Log::Info("[{0}] Rechecking: New totalCount={1}", prefix, totalCount.ToString());
    }
    if (loopCount >= MAX_LOOPS)
      eng::Log::Warning("[{0}] Maximum loop count reached! Processed {1} rewards", prefix, collected.size());
  } catch (...) {
    // Held back and not handled here, so that the rewards already granted are saved and queued
    // before a cancellation leaves the method.
    failure = std::current_exception();
  }
  // What was granted is written with the file and shown, however the check ended.
  if (!collected.empty()) {
    UserDataSystem::Current().Save(true);
    for (GameData::RewardData& reward : collected) pendingRewardsQueue.push_back(std::move(reward));
    eng::Log::Info("[{0}] Enqueued {1} pending rewards (total in queue: {2})", prefix, collected.size(),
                   pendingRewardsQueue.size());
  }
  if (failure) {
    if (eng::IsCancellation(failure)) std::rethrow_exception(failure);
    eng::LogFailure("[" + prefix + "] AnimateProgressOnly error: ", failure);
  } else {
    eng::Log::Info(Bracket(prefix) + "AnimateProgressOnly finished!");
  }
  // Reached after success and after a logged failure, so listeners get the end of an animation
  // they saw start. A cancelled pass leaves above without sending it.
  if (hasAnyAnimation) {
    OnAnimationCompleted.OnNext(true);
    eng::Log::Info(Bracket(prefix) + "Animation completed!");
  }
}

// Plays the completion with the stage's own need count, then changes the icon to the next reward.
// With no next reward the old icon stays. The stage is passed as a shared pointer by value, so it
// lives through the suspension.
eng::Task<void> EventRewardProgressBase::AnimateRewardStageAsync(std::shared_ptr<IRewardStageData> stage) {
  std::shared_ptr<ProgressAnimator> animator = progressAnimator;
  co_await animator->AnimateRewardCompleteAsync(stage->GetStageNeedCount());
  if (Item_Article* icon = rewardIcon.TryGet(); icon && stage->GetNextReward()) icon->SetItem(*stage->GetNextReward());
}

eng::Task<void> EventRewardProgressBase::UpdateProgressUIAsync(LargeNumber totalCount) {
  const std::string prefix = GetDebugPrefix();
  std::shared_ptr<ProgressAnimator> animator = progressAnimator;
  // A failed animation is logged and swallowed, so the calling loop still ends normally;
  // cancellation goes on to the caller.
  try {
    const int idx = GetRewardIndex();
    const LargeNumber progress = GetCurrentProgress(totalCount);
    const int need = GetNeedCount();
    eng::Log::Info("[{0}] UpdateProgressUIAsync: TotalCount={1}, RewardIdx={2}, Progress={3}/{4}", prefix,
                   totalCount.ToString(), idx, progress.ToString(), need);
    co_await animator->AnimateToAsync(progress, need);
    eng::Log::Info(Bracket(prefix) + "UpdateProgressUIAsync complete!");
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (eng::IsCancellation(error)) std::rethrow_exception(error);
    eng::LogFailure("[" + prefix + "] UpdateProgressUIAsync error: ", error);
  }
}

eng::Task<void> EventRewardProgressBase::ShowRewardPopupsIfNeeded() {
  if (pendingRewardsQueue.empty()) co_return;
  const std::string prefix = GetDebugPrefix();
  // The queue is copied and emptied before the first suspension, so rewards queued meanwhile go to
  // a later popup and none is shown twice.
  std::vector<GameData::RewardData> rewardsToShow(pendingRewardsQueue.begin(), pendingRewardsQueue.end());
  pendingRewardsQueue.clear();
  eng::Log::Info("[{0}] Showing {1} reward(s) in popup", prefix, rewardsToShow.size());
  try {
    eng::Ref<EventRewardProgressBase> self(this);
    // The action captures by value, as it can run after this point. It is a plain function that
    // returns a task, not a coroutine: GiveRewardsAsync receives its own copy of the list, so the
    // task does not depend on the lambda's captures staying alive.
    auto action = [self, rewardsToShow]() -> eng::Task<void> {
      if (!self) return eng::CompletedTask();
      return self->GiveRewardsAsync(rewardsToShow);
    };
    eng::Task<void> shown = Q::RunNoBlock(std::move(action), eng::CallerInfo{"ShowRewardPopupsIfNeeded", 441});
    co_await std::move(shown);
    eng::Log::Info(Bracket(prefix) + "Popup processing completed!");
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // Cancellation is absorbed here, unlike in the animation steps, because only the display is
    // lost and the pass can finish as usual.
    if (eng::IsCancellation(error)) {
      eng::Log::Info(Bracket(prefix) + "Reward popup dropped (the rewards are already granted)");
      co_return;
    }
    eng::LogFailure("[" + prefix + "] ShowRewardPopupsIfNeeded error: ", error);
  }
}

// Only displays the rewards; they were added to the inventory in AnimateProgressOnly, so adding
// them here would pay twice. Without a popup manager nothing is shown.
eng::Task<void> EventRewardProgressBase::GiveRewardsAsync(std::vector<GameData::RewardData> rewardList) {
  const std::string prefix = GetDebugPrefix();
  try {
    const std::vector<GameData::RewardData> merged = MergeRewards(rewardList);
    if (PopupManager* popups = PopupManager::GetInstance()) popups->ShowRewardPopup(merged);
    eng::Log::Info("[{0}] Rewards merged: {1} → {2}", prefix, rewardList.size(), merged.size());
  } catch (...) {
    eng::LogFailure("[" + prefix + "] GiveRewardsAsync error: ");
  }
  co_return;
}

// Adds up rewards that share type and custom_data, keeping the order of first appearance. Amounts
// A 5, B 1, A 3 become A 8, B 1.
std::vector<GameData::RewardData> EventRewardProgressBase::MergeRewards(
    const std::vector<GameData::RewardData>& rewardList) const {
  std::vector<GameData::RewardData> merged;
  for (const GameData::RewardData& reward : rewardList) {
    auto it = std::find_if(merged.begin(), merged.end(), [&](const GameData::RewardData& m) {
      return m.type == reward.type && m.custom_data == reward.custom_data;
    });
    if (it == merged.end()) {
      // Copies just these four fields, so the others keep their defaults. The index is that of the
      // first reward in the group.
      GameData::RewardData copy;
      copy.index = reward.index;
      copy.custom_data = reward.custom_data;
      copy.type = reward.type;
      copy.amount = reward.amount;
      merged.push_back(std::move(copy));
      continue;
    }
    it->amount += reward.amount;
    eng::Log::Info("[{0}] Merged {1}: +{2} (total: {3})", GetDebugPrefix(), EnumToString(reward.type), reward.amount,
                   it->amount);
  }
  return merged;
}

// Builds the track as the slider's own image and the fill as a stretched child, which must be
// assigned as the fill rect for the value to move it.
eng::Slider& EventRewardProgressBase::BuildSlider(eng::Transform& parent, const std::string& name, eng::Vector2 pos,
                                                  eng::Vector2 size) {
  eng::RectTransform& sliderRect = eng::RectTransform::Create(name, &parent);
  sliderRect.SetSizeDelta(size);
  sliderRect.SetAnchoredPosition(pos);
  sliderRect.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.2f, 0.2f, 0.25f, 1.f));
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &sliderRect);
  fill.Stretch();
  fill.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.95f, 0.75f, 0.2f, 1.f));
  auto& slider = sliderRect.GetGameObject().AddComponent<eng::Slider>();
  slider.SetFillRect(&fill);
  // A bar the player only reads: not drawn in a disabled control's faded tint.
  slider.SetTransition(eng::SelectableTransition::None);
  slider.SetInteractable(false);
  EventWidgets::DressBar(slider);
  return slider;
}

// Creates the widgets and stores them in the bar. It has to run before Initialize, which builds
// the animator from these fields.
void EventRewardProgressBase::BuildWidgets(EventRewardProgressBase& bar, eng::Transform& parent) {
  // One row: the currency, the bar with its count on it, the next reward's icon at its end.
  // The bar is tall enough for its count to read inside the track's outline.
  eng::Slider& slider = BuildSlider(parent, SLIDER_NAME, {-4.f, 0.f}, {100.f, 32.f});
  // Shares the bar's position and is slightly smaller, 92 by 28 against 100 by 32, so the count
  // stays within the track. Wrapping is off to keep long numbers on one line.
  eng::Text& count = PopupPrefabs::AddText(parent, COUNT_TEXT_NAME, {-4.f, 0.f}, {92.f, 28.f});
  count.SetAlignment(eng::TextAnchor::MiddleCenter);
  count.SetFontSize(21.f);
  count.SetWordWrap(false);
  Item_Article& reward = EventWidgets::AddArticle(parent, REWARD_ICON_NAME, {64.f, 0.f}, 32.f, 0.f);
  eng::Image& coin = PopupPrefabs::AddImage(parent, COIN_ICON_NAME, {-68.f, 0.f}, {30.f, 30.f});
  // The sprite is set later by Initialize; keeping its aspect avoids stretching one that is not
  // square into the 30 by 30 box.
  coin.SetPreserveAspect(true);
  bar.progressSlider = &slider;
  bar.countText = &count;
  bar.rewardIcon = &reward;
  bar.coinIcon = &coin;
}
