#pragma once
// The rank race's stage button ("Rank_Event_" + key): the player's rank ("RankText", "-" while
// there is none) and the time to the cycle's reset ("LeftTimeText"). It drives the live league:
// once its cycle check has run, every 10 s of unscaled time the owed bot group and a live score
// update, every 5 s the shown rank; at the reset moment a new cycle check every second until the
// new cycle has begun. It waits up to 5 s for the event's record; clicks count once it is
// initialised.
#include "engine/core/Task.h"
#include "engine/reactive/Subscription.h"
#include "game/hud/EventHudBase.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

class Event_RankHud final : public EventHudBase {
 public:
  static constexpr double UPDATE_RANK_SECONDS = 10.0;
  static constexpr double UPDATE_UI_SECONDS = 5.0;
  static constexpr int RETRY_COUNT = 10;
  static constexpr double RETRY_SECONDS = 0.5;
  static constexpr const char* RANK_TEXT_NAME = "RankText";

  eng::Ref<eng::Image> rewardIcon;
  eng::Ref<eng::Text> rankText;

  void InitializeEvent() override;
  void UpdateLeftTime() override;
  void UpdateRankUI();
  bool IsInitialized() const { return isInitialized; }

  // Gives the button object "RankText", "LeftTimeText" and the component.
  static Event_RankHud& Attach(eng::GameObject& buttonObject);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ExecuteOnClick() override;
  void OnEventInitialized(EventRecord& eventRecord, E_ItemType itemType) override;

 private:
  eng::Task<void> RetryInitialization();
  eng::Task<void> Init();
  eng::Task<void> UpdateRank();
  eng::Task<void> RefreshRankingData();

  bool isInitialized = false;
  eng::Subscription updateRankDisposable;
  eng::Subscription updateUIDisposable;
  eng::Subscription countSubscription_;
};
