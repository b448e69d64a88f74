#pragma once
// The stage screen's HUD: the glue between the stage and its widgets. It hands the roll button's
// click to the stage's roll, reveals HUD elements as onboarding milestones are reached, keeps the
// event buttons in step with the event rotation (every 10 s of unscaled time), keeps one button
// per running booster in start order (newest first), grants the rank-race items earned in a
// raid, opens the rank race's previous-cycle result, the gold-rush announcement (once per
// booster record) and the history of bot raids, and offers the objects that pickups fly to.
//
// A new HUD is built with every load of the stage scene and runs its start-up once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/reactive/Subscription.h"
#include "game/core/BoosterCustomDataKeys.h"
#include "game/core/E_BoostType.h"
#include "game/core/E_EventType.h"
#include "game/core/E_GameMode.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_TutorialStep.h"
#include "game/stage/IStageHud.h"
#include "game/ui/E_PopupType.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng
class BoostButton;
class RollDiceButton;

class UI_Stage : public eng::Component, public IStageHud {
 public:
  static constexpr const char* NAME = "UI_Stage";
  static constexpr double EVENT_CHECK_SECONDS = 10.0;
  static constexpr float REVEAL_SECONDS = 0.3f;
  static constexpr double EVENT_ITEM_DELAY_SECONDS = 0.75;
  static constexpr const char* CONTENTS_OPEN_POPUP = "PopupContentsOpen";
  static constexpr const char* HISTORY_POPUP = "PopupHistory";
  static constexpr const char* GOLD_RUSH_POPUP = "Popup_Boost_GoldRush";
  static constexpr const char* RANK_RESULT_POPUP = "Popup_Event_PrestigeClub_Result";
  static constexpr const char* GOLD_RUSH_SHOWN_KEY = BoosterCustomDataKeys::GOLD_RUSH_SHOWN;
  static constexpr const char* OPEN_POPUP_SHOWN_KEY = "HasShownOpenPopup";
  static constexpr const char* INNER_NAME = "inner";
  // Between two event buttons: the upper one's time tag and counters, a clear gap, then the lower
  // one's name, so that each name reads as its own button's.
  static constexpr float EVENT_BUTTON_SPACING = 136.f;
  // Between two booster buttons: the first one's time tag hangs into the gap.
  static constexpr float BOOST_BUTTON_SPACING = 48.f;

  // One event family: its slot, the name prefix of its HUD objects and whether a started event
  // of it opens its popup.
  struct EventFamily {
    E_EventType type;
    const char* prefix;
    bool showOpenPopup;
  };
  // Processed in this order.
  static constexpr EventFamily EVENT_FAMILIES[] = {
      {E_EventType::Event_Harvest, "Harvest_Event_", false},
      {E_EventType::Event_Rank, "Rank_Event_", false},
      {E_EventType::Event_MiniGame, "MiniGame_Event_", true},
      {E_EventType::Event_Collection, "Collection_Event_", false},
  };

  eng::Ref<RollDiceButton> diceButton;
  eng::Ref<eng::GameObject> diceMultButtonContainer;
  eng::Ref<eng::GameObject> diceMultDesc;
  eng::Ref<eng::GameObject> upgradeButton;
  eng::Ref<eng::GameObject> shieldContainer;
  eng::Ref<eng::GameObject> shieldMoveTarget;
  eng::Ref<eng::GameObject> boostButtonContainer;
  eng::Ref<eng::Text> myCoinText;
  std::map<E_BoostType, eng::Ref<BoostButton>> boostButtons;
  bool isCheckingBoosts = false;
  std::set<E_BoostType> creatingBoostTypes;

  // ---- Flight targets and accessors
  RollDiceButton* GetDiceButton() const override;
  eng::GameObject* GetShieldContainer() const { return shieldContainer.TryGet(); }
  eng::GameObject* GetShieldMoveTarget() const override { return shieldMoveTarget.TryGet(); }
  eng::GameObject* GetCoinText() const override;
  // The first object under the HUD (the HUD included, inactive ones too, in hierarchy order)
  // whose name contains the key; none for an empty key or no match.
  eng::GameObject* GetEventHud(const std::string& eventKey) const override;
  eng::GameObject* GetBoostHud(E_BoostType boostType) const override;
  BoostButton* GetBoostButton(E_BoostType boostType) const;

  // The roll button's click action: one roll request on the stage.
  eng::Task<void> HandleDiceRoll() override;
  // One pass of the event button upkeep, family by family.
  void CheckEvents();

  // ---- Milestones and boosters (handlers and their steps)
  void OnTutorialCompleted(E_TutorialStep tutorialStep);
  void OnBoosterActivatedInUI(E_BoostType boostType, int duration);
  void OnBoosterDeactivatedInUI(E_BoostType boostType);
  void RefreshUIAfterOnboardingComplete();
  // Activates a hidden element at scale 0 and scales it to 1 (0.3 s, OutBack); an absent or
  // already active one is left alone, one without a rectangle transform is only activated.
  static void ShowButtonWithAnimation(eng::GameObject* obj);
  void CheckBoosts();
  eng::Task<void> CheckBoostsAsync();
  eng::Task<void> CreateBoostButton(E_BoostType boostType);
  void SortBoostButtons();

  // ---- Raids and the rank race
  void CheckEventItems();
  eng::Task<void> CheckEventItemsAsync();
  // The same for the scene shown before the stage (AttackPlayer or StealPlayer; others: nothing).
  eng::Task<void> CheckEventItemsAsync(E_GameMode beforeMode);
  eng::Task<void> GrantEventItems(E_ItemType itemType, int count);
  // Queues the raid history check; afterResume waits first for the resume's offline raids.
  void CheckBotHistory(bool afterResume = false);
  void CheckRankEventRewards();
  eng::Task<void> CheckRankEventRewardsAsync();

  // ---- Event buttons
  std::vector<eng::GameObject*> GetEventHuds(const std::string& prefix) const;
  void HandleEvent(bool isUnlocked, E_EventType eventType, const std::vector<eng::GameObject*>& hudList,
                   bool showOpenPopup);
  void InitializeCurrentEventHuds(E_EventType eventType, const std::vector<eng::GameObject*>& hudList);
  static void ToggleHudListByEventKey(const std::vector<eng::GameObject*>& hudList, const std::string& eventKey,
                                      bool activeIfMatch);

  // ---- Queued popups
  void ShowGoldRushPopup();
  void ShowEventOpenPopup(const std::string& eventKey);

  // ---- Building
  // The HUD under the scene's "BaseCanvas" (the active scene's root without one).
  static UI_Stage& Build();
  static UI_Stage& Build(eng::Transform* parent);
  // The top bar "TopHud": "AvatarButton", "CoinText" (returned through coinText), "OptionButton".
  static eng::GameObject& BuildTopHud(eng::Transform& root, eng::Text*& coinText);
  // The avatar button under the top bar; its content (the player's profile view) goes on it.
  static eng::GameObject& BuildAvatarButton(eng::Transform& topHud);
  // "UpgradeButton" with its "RedDot"; the upgrade button's own component goes on it.
  static eng::GameObject& BuildUpgradeButton(eng::Transform& root);
  // One hidden button per EventData row: family prefix + key less its "Event_" ("Harvest_Event_
  // TurkeyMayhem"); the card-collection family's under "Btn_Collection", the others under
  // "EventButtons". Harvest buttons get Event_HarvestHud (with its bar), mini-game buttons
  // Event_MiniGameHud.
  static void BuildEventButtons(eng::Transform& eventButtons, eng::Transform& collectionButtons);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // A return from the background opens the raid history when new raids were recorded.
  void OnApplicationPause(bool paused) override;

 private:
  // The roll button's click action is the HUD's roll action; auto-stop on.
  void WireRollButton();
  void OnEventTick();
  eng::Task<void> OnBoosterActivatedAsync(E_BoostType boostType);
  eng::Task<void> CreateBoostButtonSteps(E_BoostType boostType);
  eng::Task<void> ShowGoldRushPopupAction();
  eng::Task<void> ShowEventOpenPopupAction(std::string eventKey);
  eng::Task<void> CheckBotHistoryAction(bool afterResume);
  // Opens the popup and completes when it is about to be destroyed (at once when it opened
  // without a popup component).
  static eng::Task<void> ShowAndWaitClosed(std::string key, E_PopupType kind);
  static eng::Task<void> WaitForTransition(const char* message);
  // The last raid's outcome as a count of rank-race items (0 without an outcome). Reading keeps
  // the outcome: it is cleared once its items are added (ClearRaidOutcome).
  static int GetAttackEventItemCount();
  static int GetStealEventItemCount();
  static void ClearRaidOutcome(bool attack);

  eng::Subscription eventTick_;
  eng::Subscription tutorialSubscription_;
  eng::Subscription activatedSubscription_;
  eng::Subscription deactivatedSubscription_;
};
