#pragma once
// The on-screen bar of an event's reward track: a slider with its "progress/need" label, the
// next reward's widget (whose transform the reward punch shakes) and the event currency's icon.
// When the currency count changes the bar finds the stages the count crosses and, stage by stage,
// fills the bar, punches the next reward's icon and empties the bar; then it fills to the progress
// inside the new stage and checks again in case more currency arrived meanwhile.
//
// Rewards are never lost or paid twice: after each stage's animation the bar reads the saved
// stage index again, and only while it still names that stage does it store the next index and
// grant the stage's reward at once (into the items, saved without the file). After the check
// one save with the file, then the rewards of the check, merged per (item type, custom data),
// are shown in the common reward popup through the action queue, for display only: a scene load
// that drops that entry loses nothing, and a second bar of the same instance grants nothing the
// first has granted. Checks of one bar run one after another (a check waits for the running one,
// at most 30 s of frame time). A destroyed bar stops its animator; its check ends there without
// touching its widgets.
//
// The event-specific part (slot, currency, track rules) is a small subclass: HarvestRewardProgress
// (the harvest button's bar) and RankRewardProgress (the rank race's reward overlay).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "game/core/E_EventType.h"
#include "game/core/E_ItemType.h"
#include "game/core/LargeNumber.h"
#include "game/events/Event_ProgressEventUtils.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Image;
class Slider;
class Text;
class Transform;
}  // namespace eng
namespace GameData {
class RewardData;
}
class Item_Article;
class ProgressAnimator;

class EventRewardProgressBase : public eng::Component {
 public:
  static constexpr double QUIET_SECONDS = 0.1;
  static constexpr double WAIT_LIMIT_SECONDS = 30.0;
  static constexpr int MAX_LOOPS = 100;
  static constexpr const char* SLIDER_NAME = "Slider";
  static constexpr const char* COUNT_TEXT_NAME = "CountText";
  static constexpr const char* REWARD_ICON_NAME = "RewardIcon";
  static constexpr const char* COIN_ICON_NAME = "CoinIcon";

  using RewardPtr = std::shared_ptr<GameData::RewardData>;
  using StageList = std::vector<std::shared_ptr<IRewardStageData>>;

  eng::Ref<eng::Image> coinIcon;
  eng::Ref<Item_Article> rewardIcon;
  eng::Ref<eng::Slider> progressSlider;
  eng::Ref<eng::Text> countText;

  // ---- The event's part
  virtual E_EventType GetEventType() const = 0;
  virtual E_ItemType GetItemType() const = 0;
  virtual int GetRewardIndex() = 0;
  virtual void SetRewardIndex(int idx) = 0;
  virtual StageList CheckRewardsWithoutSave() = 0;
  virtual LargeNumber GetCurrentProgress(const LargeNumber& totalItemCount) = 0;
  virtual LargeNumber GetCurrentProgressAtIndex(const LargeNumber& totalItemCount, int rewardIdx) = 0;
  virtual int GetNeedCount() = 0;
  virtual int GetNeedCountAtIndex(int rewardIdx) = 0;
  virtual RewardPtr GetRewardData() = 0;
  virtual std::string GetDebugPrefix() const = 0;

  // Binds the bar to the instance once and draws its state; with autoSubscribe a check follows
  // every burst of currency changes (100 ms quiet period, unscaled time), the first about 100 ms
  // after this call.
  virtual void Initialize(const std::string& eventId, bool autoSubscribe);
  virtual void InitializeUI();
  // One check now (refused with a warning before Initialize).
  void TriggerRewardCheck();
  bool IsInitialized() const { return isInitialized; }
  bool IsProcessingRewards() const { return isProcessingRewards; }
  const std::string& FullEventId() const { return fullEventId; }
  ProgressAnimator* Animator() const { return progressAnimator.get(); }

  // Raised when a check starts its first animation, and when such a check ends.
  eng::Subject<bool> OnAnimationStarted;
  eng::Subject<bool> OnAnimationCompleted;

  // One reward record per (item type, custom data), in first-appearance order, amounts summed.
  std::vector<GameData::RewardData> MergeRewards(const std::vector<GameData::RewardData>& rewardList) const;

  // The bar's widgets under `parent` ("Slider" with its fill, "CountText", "RewardIcon",
  // "CoinIcon"), wired to `bar`.
  static void BuildWidgets(EventRewardProgressBase& bar, eng::Transform& parent);
  // A read-only progress slider named `name` with its "Fill".
  static eng::Slider& BuildSlider(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size);

 protected:
  void Awake() override;
  void OnDestroy() override;

  virtual eng::Task<void> AnimateRewardStageAsync(std::shared_ptr<IRewardStageData> stage);
  virtual eng::Task<void> UpdateProgressUIAsync(LargeNumber totalCount);
  // Shows the rewards (merged) in the common reward popup; grants nothing.
  virtual eng::Task<void> GiveRewardsAsync(std::vector<GameData::RewardData> rewardList);

 private:
  eng::Task<void> ProcessRewardInBackground();
  eng::Task<void> AnimateProgressOnly(LargeNumber totalCount);
  eng::Task<void> ShowRewardPopupsIfNeeded();
  void EnsureAnimator();

  std::shared_ptr<ProgressAnimator> progressAnimator;
  bool isInitialized = false;
  bool isProcessingRewards = false;
  std::string fullEventId;
  std::deque<GameData::RewardData> pendingRewardsQueue;
  eng::Subscription itemSubscription_;
};
