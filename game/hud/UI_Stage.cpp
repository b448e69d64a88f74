// Sections:
//   Flight targets and accessors; Life; Milestones; Event buttons; Queued popups; Boosters;
//   Raids and the rank race; Building.

#include "game/hud/UI_Stage.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/reactive/Observables.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/BoostRecord.h"
#include "game/core/E_GameMode.h"
#include "game/core/E_RecordCountKeys.h"
#include "game/core/EnumTable.h"
#include "game/core/EventRecord.h"
#include "game/core/ScriptLocalization.h"
#include "game/core/UserData.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/data/Conditions.h"
#include "game/data/EventData.h"
#include "game/events/EventHelper.h"
#include "game/events/EventWidgets.h"
#include "game/events/Event_RankRewardProgressHud.h"
#include "game/events/Event_RankUtils.h"
#include "game/hud/BoostButton.h"
#include "game/hud/BoostGoldRushPopup.h"
#include "game/hud/BoosterEvents.h"
#include "game/hud/BoosterHelper.h"
#include "game/hud/EventHudBase.h"
#include "game/hud/Event_HarvestHud.h"
#include "game/hud/Event_MiniGameHud.h"
#include "game/hud/Event_RankHud.h"
#include "game/hud/ShieldContainer.h"
#include "game/hud/StageClearView.h"
#include "game/hud/StarBonusHelper.h"
#include "game/hud/TopHud.h"
#include "game/hud/profile/MyProfileView.h"
#include "game/hud/star/UpgradeButton.h"
#include "game/raids/BotHelper.h"
#include "game/stage/CurrentDiceMultiplier.h"
#include "game/stage/RollDiceButton.h"
#include "game/stage/RollDiceMultButton.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageScene.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialEvents.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/CacheManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupRoot.h"
#include "game/ui/Q.h"
#include "game/ui/SceneStackManager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

namespace {

UserDataSystem& UDS() { return UserDataSystem::Current(); }

bool HasPlayerData() {
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  return uds && uds->userData;
}

// A plain, case-sensitive substring test. An empty key would match any name, which is why
// GetEventHud turns it away first.
bool NameContains(const eng::GameObject& go, const std::string& key) {
  return go.Name().find(key) != std::string::npos;
}

void Hide(const eng::Ref<eng::GameObject>& obj) {
  if (eng::GameObject* go = obj.TryGet()) go->SetActive(false);
}

void Show(const eng::Ref<eng::GameObject>& obj) {
  if (eng::GameObject* go = obj.TryGet()) go->SetActive(true);
}

eng::RectTransform& AddRect(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

eng::Text& AddLabel(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size) {
  auto& text = AddRect(parent, name, pos, size).GetGameObject().AddComponent<eng::Text>();
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  return text;
}

eng::Image& AddImage(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size,
                     eng::Color color) {
  auto& image = AddRect(parent, name, pos, size).GetGameObject().AddComponent<eng::Image>();
  image.SetColor(color);
  return image;
}

// A column of buttons at the side of the screen, laid out top down.
eng::RectTransform& AddColumn(eng::Transform& parent, const std::string& name, eng::Vector2 pos, eng::Vector2 size) {
  eng::RectTransform& column = AddRect(parent, name, pos, size);
  // The column only places its children: size control and forced expansion are off on both axes,
  // so each button keeps the size it was made with and spare height is not shared out between
  // them.
  auto& layout = column.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  layout.SetSpacing(20.f);
  layout.SetChildAlignment(eng::TextAnchor::UpperCenter);
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  return column;
}

// The roll button's animator: one state per button state, entered by the trigger of its name.
void AddButtonAnimator(eng::GameObject& go) {
  auto& animator = go.AddComponent<eng::Animator>();
  // States and triggers are all added before the transitions below, which refer to both by name;
  // the two loops must list the same four names.
  for (const char* name :
       {RollDiceButton::Normal, RollDiceButton::Pressed, RollDiceButton::Hold, RollDiceButton::Wait}) {
    animator.AddState(name, eng::AnimationClip(name, 0.1, true));
    animator.AddTrigger(name);
  }
  // Each state can be entered from any other, so the button can jump, for example, from Hold
  // straight to Wait once the trigger named Wait is set.
  for (const char* name : {RollDiceButton::Normal, RollDiceButton::Pressed, RollDiceButton::Hold, RollDiceButton::Wait})
    animator.AddTransition({eng::Animator::kAnyState, name, {eng::AnimatorCondition::If(name)}, std::nullopt, true});
}

const eng::Color kButtonColor(0.25f, 0.45f, 0.85f, 1.f);
const eng::Color kRedDotColor(0.9f, 0.1f, 0.15f, 1.f);
// The dark tag that HUD texts stand on (its art is the events' tag) and the ink of texts on light art.
const eng::Color kTagColor(0.12f, 0.12f, 0.22f, 0.9f);
const eng::Color kInkColor(0.17f, 0.13f, 0.2f, 1.f);

}  // namespace

// ---- Flight targets and accessors

RollDiceButton* UI_Stage::GetDiceButton() const { return diceButton.TryGet(); }

eng::GameObject* UI_Stage::GetCoinText() const {
  eng::Text* text = myCoinText.TryGet();
  return text ? &text->GetGameObject() : nullptr;
}

eng::GameObject* UI_Stage::GetEventHud(const std::string& eventKey) const {
  if (eventKey.empty()) return nullptr;
  eng::GameObject* found = nullptr;
  // The visitor keeps the first object whose name contains the key and answers true to end the
  // walk; false lets it go on.
  GetGameObject().VisitDepthFirst([&](eng::GameObject& go) {
    if (!NameContains(go, eventKey)) return false;
    found = &go;
    return true;
  });
  return found;
}

BoostButton* UI_Stage::GetBoostButton(E_BoostType boostType) const {
  auto it = boostButtons.find(boostType);
  return it == boostButtons.end() ? nullptr : it->second.TryGet();
}

eng::GameObject* UI_Stage::GetBoostHud(E_BoostType boostType) const {
  BoostButton* button = GetBoostButton(boostType);
  return button ? &button->GetGameObject() : nullptr;
}

// A task, so that the click can start it with Forget; without a stage manager it finishes at once
// and the tap has no effect.
eng::Task<void> UI_Stage::HandleDiceRoll() {
  if (StageManager* sm = StageManager::Instance()) co_await sm->HandleDiceRollAsync();
}

// ---- Life

void UI_Stage::Awake() {
  WireRollButton();
}

void UI_Stage::WireRollButton() {
  if (RollDiceButton* button = diceButton.TryGet()) {
    // The closure tests this reference on each click, so a tap after the HUD is gone does nothing
    // instead of calling into a dead object.
    eng::Ref<UI_Stage> self(this);
    button->SetAutoStop(true);
    button->SetOnClickAction([self] {
      if (self) self->HandleDiceRoll().Forget();
    });
  }
}

void UI_Stage::Start() {
  // Unscaled time keeps the event check running while the game's time scale is lowered or zero.
  // This and the three subscriptions below come before the data check, so they exist even when
  // Start returns early.
  eventTick_ = eng::Observables::Interval(EVENT_CHECK_SECONDS, eng::TimeKind::Unscaled).Subscribe([this](const long&) {
    OnEventTick();
  });
  eng::Ref<UI_Stage> self(this);
  activatedSubscription_ = BoosterEvents::SubscribeActivated([self](E_BoostType type, int duration) {
    if (self) self->OnBoosterActivatedInUI(type, duration);
  });
  deactivatedSubscription_ = BoosterEvents::SubscribeDeactivated([self](E_BoostType type) {
    if (self) self->OnBoosterDeactivatedInUI(type);
  });
  tutorialSubscription_ = TutorialEvents::SubscribeCompleted([self](E_TutorialStep step) {
    if (self) self->OnTutorialCompleted(step);
  });
  if (!HasPlayerData()) {
    eng::Log::Warning("[UI_Stage] No player data: the HUD keeps its scene state");
    return;
  }

  // RefreshUIAfterOnboardingComplete also runs CheckBoosts, so this branch does not call it
  // itself, unlike the end of Start.
  if (Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete)) {
    eng::Log::Info("[UI_Stage] Onboarding completed, showing all UI elements");
    RefreshUIAfterOnboardingComplete();
    CheckEvents();
    CheckEventItems();
    CheckRankEventRewards();
    CheckBotHistory();
    return;
  }

  // Each part follows its own step, so a player who left halfway gets just what was reached: with
  // Upgrade_Complete done and the other two open, the upgrade button shows while shield and
  // multiplier stay hidden.
  const bool upgradeDone = Tutorial::IsCompleted(E_TutorialStep::Upgrade_Complete);
  const bool shieldDone = Tutorial::IsCompleted(E_TutorialStep::FirstShield_Ready);
  const bool multDone = Tutorial::IsCompleted(E_TutorialStep::Roll_Mult_Button);
  if (!multDone) {
    Hide(diceMultButtonContainer);
    Hide(diceMultDesc);
  }
  if (upgradeDone)
    ShowButtonWithAnimation(upgradeButton.TryGet());
  else
    Hide(upgradeButton);
  if (shieldDone)
    ShowButtonWithAnimation(shieldContainer.TryGet());
  else
    Hide(shieldContainer);
  if (multDone) {
    ShowButtonWithAnimation(diceMultButtonContainer.TryGet());
    Show(diceMultDesc);
  }
  // A sequence still running from before the scene change is told of the return; a new one is
  // started only when there is none.
  if (OnboardingSequence::IsActive()) {
    eng::Log::Info("[UI_Stage] Onboarding already active, notifying scene return...");
    OnboardingSequence::NotifySceneReturned();
  } else {
    eng::Log::Info("[UI_Stage] Starting onboarding...");
    Tutorial::StartOnboarding();
  }
  CheckEvents();
  CheckEventItems();
  CheckRankEventRewards();
  CheckBotHistory();
  CheckBoosts();
}

// Ends the tick and the three event subscriptions made in Start. A further subscription kept in a
// field there needs its Dispose here too.
void UI_Stage::OnDestroy() {
  eventTick_.Dispose();
  activatedSubscription_.Dispose();
  deactivatedSubscription_.Dispose();
  tutorialSubscription_.Dispose();
}

void UI_Stage::OnApplicationPause(bool paused) {
  // Runs on resume only. Passing true makes the check wait for the raids worked out during the
  // resume, so that they count as new.
  if (!paused) CheckBotHistory(true);
}

void UI_Stage::OnEventTick() {
  // While the HUD is hidden or CONTENTS_OPEN_POPUP is showing, the tick is dropped. It is not made
  // up for; the next one, EVENT_CHECK_SECONDS later, checks again.
  if (!GetGameObject().ActiveInHierarchy()) return;
  PopupManager* popups = PopupManager::GetInstance();
  if (popups && popups->IsShowDialog(CONTENTS_OPEN_POPUP)) return;
  CheckEvents();
}

// ---- Milestones

void UI_Stage::ShowButtonWithAnimation(eng::GameObject* obj) {
  // An active object is left alone, so repeated calls do not replay the pop. The test reads the
  // object's own flag: a button under a hidden parent already counts as shown.
  if (!obj || obj->ActiveSelf()) return;
  eng::Transform& t = obj->GetTransform();
  if (!dynamic_cast<eng::RectTransform*>(&t)) {
    obj->SetActive(true);
    return;
  }
  // The scale goes to zero before activation so that no frame shows the button at full size. The
  // tween ends at 1, whatever scale the button had before; OutBack runs slightly past 1 and
  // settles back. The link ties the tween to the object's life.
  t.SetLocalScale({0.f, 0.f, 0.f});
  obj->SetActive(true);
  eng::Tweens::Scale(t, 1.f, REVEAL_SECONDS).SetEase(eng::Ease::OutBack).SetLink(*obj);
}

// Live counterpart of the checks in Start: a step finished while this HUD exists reveals its part
// here, one finished earlier is picked up by Start. Steps without a part land in default.
void UI_Stage::OnTutorialCompleted(E_TutorialStep tutorialStep) {
  switch (tutorialStep) {
    case E_TutorialStep::Roll_Mult_Button:
      ShowButtonWithAnimation(diceMultButtonContainer.TryGet());
      Show(diceMultDesc);
      break;
    case E_TutorialStep::Upgrade_Complete:
      ShowButtonWithAnimation(upgradeButton.TryGet());
      break;
    case E_TutorialStep::FirstShield_Ready:
      ShowButtonWithAnimation(shieldContainer.TryGet());
      break;
    // The last step repeats the three reveals; parts shown earlier are active by now and left
    // alone, and CheckBoosts comes along with the refresh.
    case E_TutorialStep::Onboarding_Complete:
      RefreshUIAfterOnboardingComplete();
      CheckEvents();
      break;
    default:
      break;
  }
}

void UI_Stage::RefreshUIAfterOnboardingComplete() {
  if (Tutorial::IsCompleted(E_TutorialStep::Upgrade_Complete)) ShowButtonWithAnimation(upgradeButton.TryGet());
  if (Tutorial::IsCompleted(E_TutorialStep::FirstShield_Ready)) ShowButtonWithAnimation(shieldContainer.TryGet());
  if (Tutorial::IsCompleted(E_TutorialStep::Roll_Mult_Button)) {
    ShowButtonWithAnimation(diceMultButtonContainer.TryGet());
    Show(diceMultDesc);
  }
  CheckBoosts();
}

// ---- Event buttons

std::vector<eng::GameObject*> UI_Stage::GetEventHuds(const std::string& prefix) const {
  std::vector<eng::GameObject*> list;
  GetGameObject().VisitDepthFirst([&](eng::GameObject& go) {
    // rfind with start 0 can match only at the beginning, so this is a prefix test: with prefix
    // "Btn_", "Btn_A" is taken and "My_Btn_A" is not. Answering false keeps the walk going, to
    // collect all matches.
    if (go.Name().rfind(prefix, 0) == 0) list.push_back(&go);
    return false;
  });
  return list;
}

void UI_Stage::CheckEvents() {
  // Each family is handled on its own, with its button list read afresh on each check, so buttons
  // added or removed between two ticks are noticed. The collection family has a separate unlock
  // rule.
  for (const EventFamily& family : EVENT_FAMILIES) {
    const bool unlocked = family.type == E_EventType::Event_Collection ? StarBonusHelper::IsCollectionUnlocked()
                                                                       : Conditions::IsEventUnlocked();
    HandleEvent(unlocked, family.type, GetEventHuds(family.prefix), family.showOpenPopup);
  }
}

void UI_Stage::HandleEvent(bool isUnlocked, E_EventType eventType, const std::vector<eng::GameObject*>& hudList,
                           bool showOpenPopup) {
  // Returning here also skips CheckAndStartNextEvent, so a locked family, or one with no button in
  // this HUD, does not move its rotation on from here.
  if (!isUnlocked || hudList.empty()) return;
  InitializeCurrentEventHuds(eventType, hudList);
  // The objects may go while the rotation runs: the callbacks see only those still alive.
  std::vector<eng::Ref<eng::GameObject>> refs(hudList.begin(), hudList.end());
  // Both callbacks hold this by value; each call builds a new list of raw pointers, good only for
  // that call.
  auto alive = [refs] {
    std::vector<eng::GameObject*> list;
    for (const auto& ref : refs)
      if (eng::GameObject* go = ref.TryGet()) list.push_back(go);
    return list;
  };
  eng::Ref<UI_Stage> self(this);
  // The first callback receives an event whose button goes off, the second one whose button comes
  // on. The open popup belongs to the second, and only for families that ask for it.
  EventHelper::CheckAndStartNextEvent(
      eventType, [alive](const GameData::EventData& e) { ToggleHudListByEventKey(alive(), e.event_key, false); },
      [alive, self, showOpenPopup](const GameData::EventData& e) {
        ToggleHudListByEventKey(alive(), e.event_key, true);
        if (showOpenPopup && self) self->ShowEventOpenPopup(e.event_key);
      });
}

void UI_Stage::InitializeCurrentEventHuds(E_EventType eventType, const std::vector<eng::GameObject*>& hudList) {
  // With no current event, or one that is not active, the buttons stay as they are. Otherwise its
  // button shows and the rest of the family hides.
  std::shared_ptr<GameData::EventData> current = EventHelper::GetCurrentEvent(eventType, true);
  if (current && EventHelper::IsEventActive(current->event_key))
    ToggleHudListByEventKey(hudList, current->event_key, true);
}

void UI_Stage::ToggleHudListByEventKey(const std::vector<eng::GameObject*>& hudList, const std::string& eventKey,
                                       bool activeIfMatch) {
  for (eng::GameObject* go : hudList) {
    if (!go) continue;
    // A button's name carries its event key, and the button ends up on when match equals
    // activeIfMatch: true and true gives on, false and true gives off, true and false gives off.
    // Only a matching button that is off takes the animated way; an active one just stays on.
    const bool match = NameContains(*go, eventKey);
    if (activeIfMatch && match && !go->ActiveSelf())
      ShowButtonWithAnimation(go);
    else
      go->SetActive(match == activeIfMatch);
  }
}

// ---- Queued popups

eng::Task<void> UI_Stage::WaitForTransition(const char* message) {
  PopupManager* popups = PopupManager::GetInstance();
  if (!popups || !popups->IsShowTransition()) co_return;
  eng::Log::Info(message);
  // The manager is fetched on each poll; if it goes away, the wait ends rather than reading a
  // stale pointer.
  auto showing = [] {
    PopupManager* p = PopupManager::GetInstance();
    return p && p->IsShowTransition();
  };
  co_await eng::WaitWhile(showing);
}

eng::Task<void> UI_Stage::ShowAndWaitClosed(std::string key, E_PopupType kind) {
  PopupManager* popups = PopupManager::Instance();
  // Thrown, not logged: the callers' catch blocks report it, and the step that marks the popup as
  // seen is skipped.
  if (!popups) throw std::runtime_error("no popup layer");
  PopupRoot* popup = co_await popups->Add<PopupRoot>(key, kind, true, 0);
  if (!popup) co_return;
  eng::Task<void> closed;
  {
    // The scope ends this coroutine's own hold on the source before the wait; from there on the
    // copy in the popup's listener is what completes the task.
    eng::CompletionSource<void> source;
    closed = source.GetTask();
    popup->SetOnWillDestroyListener([source]() mutable { source.TrySetResult(); });
  }
  co_await closed;
}

void UI_Stage::ShowEventOpenPopup(const std::string& eventKey) {
  // The action may run later, so the closure owns a copy of the key and a reference that can be
  // tested. If the HUD has gone by then, the task is cancelled, not failed.
  auto action = [self = eng::Ref<UI_Stage>(this), eventKey]() -> eng::Task<void> {
    if (!self) return eng::FromCanceled<void>();
    return self->ShowEventOpenPopupAction(eventKey);
  };
  ActionQueueExtensions::Forget(Q::RunNoBlock(std::move(action), eng::CallerInfo{"ShowEventOpenPopup", 846}));
}

// The key is taken by value because it is read again after the waits, when the caller's string may
// be gone.
eng::Task<void> UI_Stage::ShowEventOpenPopupAction(std::string eventKey) {
  try {
    if (!EventHelper::GetEventRecord(eventKey)) {
      eng::Log::Warning("[UI_Stage] Event record not found for " + eventKey);
      co_return;
    }
    // Tested when the action runs, not when it is queued, so a request still pending when the
    // popup was marked as seen stops here.
    if (EventHelper::GetEventRecord(eventKey)->Get<bool>(OPEN_POPUP_SHOWN_KEY, false)) {
      eng::Log::Info("[UI_Stage] Event open popup already shown for " + eventKey);
      co_return;
    }
    co_await WaitForTransition("[UI_Stage] Waiting for transition to finish before showing event open popup");
    // For the key "Event_X" this gives "Popup_Event_X_Open"; an event whose family asks for this
    // popup needs one under exactly that key.
    const std::string key = "Popup_" + eventKey + "_Open";
    eng::Log::Info("[UI_Stage] Showing event open popup: " + key);
    co_await ShowAndWaitClosed(key, E_PopupType::DoNotClose);
    eng::Log::Info("[UI_Stage] Event open popup closed: " + key);
    // The record is looked up again: the save record may have changed while the popup was open.
    if (EventRecord* record = EventHelper::GetEventRecord(eventKey)) record->Set(OPEN_POPUP_SHOWN_KEY, true);
    UDS().Save(true);
  } catch (const eng::OperationCanceled&) {
    // Cancellation is passed on so that the catch-all below does not log it as a failure. A cancel
    // or error before the flag is set leaves the popup to be shown on a later request.
    throw;
  } catch (...) {
    eng::LogFailure(fmt::format("[UI_Stage] Failed to show event open popup for {0}: ", eventKey));
  }
}

void UI_Stage::ShowGoldRushPopup() {
  auto action = [self = eng::Ref<UI_Stage>(this)]() -> eng::Task<void> {
    if (!self) return eng::FromCanceled<void>();
    return self->ShowGoldRushPopupAction();
  };
  ActionQueueExtensions::Forget(Q::RunNoBlock(std::move(action), eng::CallerInfo{"ShowGoldRushPopup", 789}));
}

eng::Task<void> UI_Stage::ShowGoldRushPopupAction() {
  try {
    auto& records = UDS().GetUD().BoosterRecordMap;
    // The shown flag is stored on the booster's own record, so without a record there is nothing
    // to remember the showing by, and the popup is left out.
    if (records.find(E_BoostType::Boost_GoldRush) == records.end()) {
      eng::Log::Warning("[UI_Stage] GoldRush booster record not found");
      co_return;
    }
    if (records.at(E_BoostType::Boost_GoldRush).Get<bool>(GOLD_RUSH_SHOWN_KEY, false)) {
      eng::Log::Info("[UI_Stage] GoldRush popup already shown");
      co_return;
    }
    co_await WaitForTransition("[UI_Stage] Waiting for transition to finish before showing GoldRush popup");
    eng::Log::Info("[UI_Stage] Showing GoldRush popup");
    co_await ShowAndWaitClosed(GOLD_RUSH_POPUP, E_PopupType::DoNotClose);
    eng::Log::Info("[UI_Stage] GoldRush popup closed");
    // The map is fetched anew after the waits instead of reusing the earlier reference, as the
    // user data may have changed meanwhile. find, unlike at, copes with an entry that has gone.
    auto& after = UDS().GetUD().BoosterRecordMap;
    if (auto it = after.find(E_BoostType::Boost_GoldRush); it != after.end()) it->second.Set(GOLD_RUSH_SHOWN_KEY, true);
    UDS().Save(true);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[UI_Stage] Failed to show GoldRush popup: ");
  }
}

// ---- Boosters

void UI_Stage::CheckBoosts() { CheckBoostsAsync().Forget(); }

eng::Task<void> UI_Stage::CheckBoostsAsync() {
  // The flag covers the awaits inside the loop: a second call that comes while a button is loading
  // returns here. Each way out below clears it, else later checks would all be skipped.
  if (isCheckingBoosts) {
    eng::Log::Warning("[UI_Stage] CheckBoosts already running, skipping duplicate call");
    co_return;
  }
  isCheckingBoosts = true;
  try {
    if (!Balancing::IsBoosterUnlock()) {
      Hide(boostButtonContainer);
      isCheckingBoosts = false;
      co_return;
    }
    const std::vector<E_BoostType> active = BoosterHelper::GetActiveBoosters();
    // A set drops repeated types, so a booster listed twice is handled once in this pass.
    const std::set<E_BoostType> types(active.begin(), active.end());
    for (E_BoostType type : types) {
      if (boostButtons.count(type) != 0) {
        eng::Log::Info("[UI_Stage] CheckBoosts - button exists: {0}", EnumToString(type));
        continue;
      }
      // Set by CreateBoostButton when an activation event is already loading this type; creating
      // it here too would load it twice.
      if (creatingBoostTypes.count(type) != 0) {
        eng::Log::Info("[UI_Stage] CheckBoosts - button being created: {0}", EnumToString(type));
        continue;
      }
      eng::Log::Info("[UI_Stage] CheckBoosts - creating button: {0}", EnumToString(type));
      co_await CreateBoostButton(type);
    }
    SortBoostButtons();
    eng::Log::Info("[UI_Stage] CheckBoosts - {0} active, {1} buttons", types.size(), boostButtons.size());
    // Queued on each completed check while the booster is active; the shown flag read in
    // ShowGoldRushPopupAction keeps a popup already seen from coming up again.
    if (types.count(E_BoostType::Boost_GoldRush) != 0) ShowGoldRushPopup();
  } catch (const eng::OperationCanceled&) {
    isCheckingBoosts = false;
    throw;
  } catch (...) {
    eng::LogFailure("[UI_Stage] Error in CheckBoosts: ");
  }
  isCheckingBoosts = false;
}

eng::Task<void> UI_Stage::CreateBoostButton(E_BoostType boostType) {
  if (creatingBoostTypes.count(boostType) != 0) {
    eng::Log::Warning("[UI_Stage] Boost button for {0} is already being created, skipping duplicate call",
                      EnumToString(boostType));
    co_return;
  }
  // Marks the type for the duration of the load. Both exits below erase it; a type left in the set
  // could not get a button again.
  creatingBoostTypes.insert(boostType);
  try {
    co_await CreateBoostButtonSteps(boostType);
  } catch (const eng::OperationCanceled&) {
    creatingBoostTypes.erase(boostType);
    throw;
  } catch (...) {
    // Not thrown on, so that one booster's failed asset does not stop the others in
    // CheckBoostsAsync.
    eng::LogFailure(fmt::format("[UI_Stage] Error creating boost button for {0}: ", EnumToString(boostType)));
  }
  creatingBoostTypes.erase(boostType);
}

eng::Task<void> UI_Stage::CreateBoostButtonSteps(E_BoostType boostType) {
  const std::string kind(EnumToString(boostType));
  // The old button and its entry go first, then strays of the same type in the container that the
  // map does not know, so that the new button does not stand beside an older one.
  if (auto it = boostButtons.find(boostType); it != boostButtons.end()) {
    if (BoostButton* old = it->second.TryGet()) eng::Destroy(&old->GetGameObject());
    boostButtons.erase(it);
  }
  eng::GameObject* container = boostButtonContainer.TryGet();
  if (container) {
    for (BoostButton* other : container->GetComponentsInChildren<BoostButton>(true))
      if (other->GetBoostType() == boostType) eng::Destroy(&other->GetGameObject());
  }
  if (!container) throw std::runtime_error("no booster button container");
  CacheManager* cache = CacheManager::Instance();
  if (!cache) throw std::runtime_error("no asset cache");
  // The type's own name is the asset key. Other code may run during this await, so the map is
  // searched again below instead of relying on the clean-up above.
  eng::GameObject* instance = co_await cache->GetAsync(kind, &container->GetTransform());
  if (!instance) {
    eng::Log::Error("[UI_Stage] Boost button asset failed to load: {0}", kind);
    co_return;
  }
  BoostButton* button = instance->GetComponent<BoostButton>();
  if (!button) {
    eng::Log::Warning("[UI_Stage] The asset of {0} has no BoostButton", kind);
    // An instance without the component could not be tracked or sorted, so it is removed instead
    // of being left in the container.
    eng::Destroy(instance);
    co_return;
  }
  // Set before the button enters the map: SortBoostButtons asks the button itself for its type to
  // compare start times.
  button->SetBoostType(boostType);
  if (auto it = boostButtons.find(boostType); it != boostButtons.end()) {
    if (BoostButton* other = it->second.TryGet(); other && other != button) {
      eng::Log::Warning("[UI_Stage] CreateBoostButton - Duplicate button found in dictionary! Destroying old one: " +
                        other->GetGameObject().Name());
      eng::Destroy(&other->GetGameObject());
    }
  }
  boostButtons[boostType] = button;
  instance->SetName("BoostButton_" + kind);
  ShowButtonWithAnimation(instance);
}

void UI_Stage::SortBoostButtons() {
  eng::GameObject* container = boostButtonContainer.TryGet();
  if (!container || boostButtons.empty()) return;
  eng::GameObject* inner = nullptr;
  for (const auto& child : container->Children())
    if (enum_table_detail::EqualsIgnoreCase(child->Name(), INNER_NAME)) {
      inner = child.get();
      break;
    }
  std::vector<BoostButton*> listed;
  // Buttons of ended boosters are left out of the list but stay in the map; this method does not
  // hide or destroy them one by one.
  for (const auto& [type, ref] : boostButtons)
    if (BoostButton* button = ref.TryGet(); button && BoosterHelper::IsBoosterActive(type)) listed.push_back(button);
  // Latest start first; the sort is stable, so equal times keep the map's order. Start times 100,
  // 300 and 200 give 300, 200, 100, which take sibling places 1, 2 and 3 behind the inner row, or
  // 0, 1 and 2 without it.
  std::stable_sort(listed.begin(), listed.end(), [](BoostButton* a, BoostButton* b) {
    return BoosterHelper::GetStartTime(a->GetBoostType()) > BoosterHelper::GetStartTime(b->GetBoostType());
  });
  // With no active booster the whole container goes, and with it any ended buttons still inside.
  if (listed.empty()) {
    if (container->ActiveSelf()) container->SetActive(false);
    return;
  }
  if (!container->ActiveSelf()) ShowButtonWithAnimation(container);
  int index = 0;
  if (inner) {
    inner->GetTransform().SetSiblingIndex(0);
    index = 1;
  }
  for (BoostButton* button : listed) {
    // Only the booster buttons that are direct children take part in the order.
    if (button->GetGameObject().Parent() != container) continue;
    // The index moves on only for buttons that are placed, so a skipped one leaves no gap.
    button->GetTransform().SetSiblingIndex(index++);
  }
}

void UI_Stage::OnBoosterActivatedInUI(E_BoostType boostType, int) {
  if (boostType == E_BoostType::Boost_GoldRush) ShowGoldRushPopup();
  OnBoosterActivatedAsync(boostType).Forget();
}

eng::Task<void> UI_Stage::OnBoosterActivatedAsync(E_BoostType boostType) {
  // Three cases: a live button is shown and sorted; an entry whose button is gone is removed and
  // rebuilt; no entry means a new button, unless one is being loaded. The iterator is used only
  // before the first await, as the map can change during one.
  auto it = boostButtons.find(boostType);
  if (it != boostButtons.end() && it->second) {
    ShowButtonWithAnimation(&it->second->GetGameObject());
    SortBoostButtons();
    co_return;
  }
  if (it != boostButtons.end()) {
    boostButtons.erase(it);
  } else if (creatingBoostTypes.count(boostType) != 0) {
    eng::Log::Warning("[UI_Stage] Boost button for {0} is already being created, skipping", EnumToString(boostType));
    co_return;
  }
  co_await CreateBoostButton(boostType);
  // Reached after a failed load too, since CreateBoostButton logs the error and returns.
  SortBoostButtons();
}

// Sorting is enough here: it lists only boosters that are still active and hides the container
// once the last has ended.
void UI_Stage::OnBoosterDeactivatedInUI(E_BoostType) { SortBoostButtons(); }

// ---- Raids and the rank race

int UI_Stage::GetAttackEventItemCount() {
  // An empty optional means there is no attack to settle and gives 0. A lost attack is a result
  // too: false still goes to Balancing, which decides its count.
  const std::optional<bool>& success = UDS().LastAttackSuccess;
  return success ? Balancing::GetAttackEventItemCount(*success) : 0;
}

int UI_Stage::GetStealEventItemCount() {
  // The same rule for steals: zero successful picks is a result of its own and differs from no
  // result.
  const std::optional<int>& picks = UDS().LastStealSuccessCount;
  return picks ? Balancing::GetStealEventItemCount(*picks) : 0;
}

void UI_Stage::ClearRaidOutcome(bool attack) {
  // Clearing makes a raid count once: the outcome is kept in the user data system, not in this
  // HUD, and a later Start would grant it again.
  if (attack)
    UDS().LastAttackSuccess.reset();
  else
    UDS().LastStealSuccessCount.reset();
}

void UI_Stage::CheckEventItems() { CheckEventItemsAsync().Forget(); }

eng::Task<void> UI_Stage::CheckEventItemsAsync() {
  if (!Conditions::IsEventUnlocked()) co_return;
  co_await CheckEventItemsAsync(SceneStackManager::Instance()->GetBeforeGameMode());
}

eng::Task<void> UI_Stage::CheckEventItemsAsync(E_GameMode mode) {
  if (!Conditions::IsEventUnlocked()) co_return;
  if (mode != E_GameMode::AttackPlayer && mode != E_GameMode::StealPlayer) co_return;
  const bool attack = mode == E_GameMode::AttackPlayer;
  const E_ItemType itemType = Event_RankUtils::GetCurrentItemType();
  const int count = attack ? GetAttackEventItemCount() : GetStealEventItemCount();
  // A result that brings no items is cleared as well, so that it is not looked at again on a later
  // visit.
  if (count < 1) {
    ClearRaidOutcome(attack);
    co_return;
  }
  if (itemType == E_ItemType::None) {
    eng::Log::Warning("[UI_Stage] No rank race item: {0} raid items not granted", count);
    ClearRaidOutcome(attack);
    co_return;
  }
  try {
    co_await GrantEventItems(itemType, count);
  } catch (const eng::OperationCanceled&) {
    // A cancelled grant skips the clearing below, so the outcome stays for a later check; after
    // other errors it is cleared and not tried again.
    throw;
  } catch (...) {
    eng::LogFailure("[UI_Stage] Failed to grant raid items: ");
  }
  ClearRaidOutcome(attack);
}

eng::Task<void> UI_Stage::GrantEventItems(E_ItemType itemType, int count) {
  co_await eng::Delay(EVENT_ITEM_DELAY_SECONDS);
  try {
    PopupManager* popups = PopupManager::GetInstance();
    IItemParticleSpawner* spawner = popups ? popups->GetItemParticleSpawner() : nullptr;
    // Lands in the catch-all just below: a missing spawner or failed flight costs only the
    // animation, and the items are still added.
    if (!spawner) throw std::runtime_error("no item particle spawner");
    co_await spawner->SpawnItemParticle(itemType, count, nullptr);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::WarnFailure("[UI_Stage] Raid item flight failed: ");
  }
  co_await eng::Delay(EVENT_ITEM_DELAY_SECONDS);
  // The credit comes last, after the flight and a second pause, so counters that follow the amount
  // change after the animation. A cancel before this point adds nothing.
  UDS().AddItem(itemType, count);
}

void UI_Stage::CheckRankEventRewards() { CheckRankEventRewardsAsync().Forget(); }

eng::Task<void> UI_Stage::CheckRankEventRewardsAsync() {
  co_await Event_RankUtils::CheckAndInitialize();
  if (!Event_RankUtils::CanClaimPreviousCycleReward()) co_return;
  PopupManager* popups = PopupManager::Instance();
  if (!popups) throw std::runtime_error("no popup layer");
  // Unlike ShowAndWaitClosed, this does not wait for the popup to close, and it does not go
  // through Q.
  co_await popups->Add<PopupRoot>(RANK_RESULT_POPUP, E_PopupType::DoNotClose, true, 0);
}

void UI_Stage::CheckBotHistory(bool afterResume) {
  auto action = [self = eng::Ref<UI_Stage>(this), afterResume]() -> eng::Task<void> {
    if (!self) return eng::FromCanceled<void>();
    return self->CheckBotHistoryAction(afterResume);
  };
  ActionQueueExtensions::Forget(Q::RunNoBlock(std::move(action), eng::CallerInfo{"CheckBotHistory", 539}));
}

eng::Task<void> UI_Stage::CheckBotHistoryAction(bool afterResume) {
  try {
    if (afterResume) {
      // The lifecycle manager starts the resume's offline raids in the same notification.
      co_await eng::NextFrame(DestroyToken());
      // The frame's pause lets that work begin; this then waits for its end, so that the count
      // below includes the new raids.
      co_await BotHelper::WaitForGameResume();
    }
    const size_t records = UDS().GetUD().BotAttackRecords.size();
    if (records == 0) co_return;
    // With 5 records and 3 already seen, 2 are new, and 5 is stored after the popup. If a sixth
    // arrives while it is open, the next check finds 6 against 5 and reports 1.
    const int seen = UDS().GetRecordCount(E_RecordCountKeys::BotHistoryCheckedCount);
    const int total = static_cast<int>(records);
    // Also covers a list that is shorter than the stored count: nothing is new then, and the count
    // is left as it is.
    if (seen >= total) co_return;
    eng::Log::Info("[UI_Stage] New bot attack records detected: {0} new records", total - seen);
    co_await WaitForTransition("[UI_Stage] Waiting for transition to finish before showing history popup");
    co_await ShowAndWaitClosed(HISTORY_POPUP, E_PopupType::Default);
    eng::Log::Info("[UI_Stage] History popup closed");
    // The records counted before the popup: raids recorded while it was open stay new.
    UDS().GetUD().CountRecordMap[E_RecordCountKeys::BotHistoryCheckedCount] = total;
    UDS().Save(false);
    eng::Log::Info("[UI_Stage] History popup shown, updated checked count to {0}", total);
  } catch (const eng::OperationCanceled&) {
    throw;
  } catch (...) {
    eng::LogFailure("[UI_Stage] Error in CheckBotHistory: ");
  }
}

// ---- Building

UI_Stage& UI_Stage::Build() {
  eng::GameObject* canvas = eng::GameObject::Find(StageScene::CANVAS_NAME);
  // Without a canvas of that name the HUD is built with no parent instead of failing.
  return Build(canvas ? &canvas->GetTransform() : nullptr);
}

eng::GameObject& UI_Stage::BuildAvatarButton(eng::Transform& topHud) {
  eng::Image& avatar = AddImage(topHud, "AvatarButton", {-420.f, 0.f}, {120.f, 120.f}, eng::Color(1.f, 1.f, 1.f, 1.f));
  avatar.SetSpriteKey("Avatar_1");
  // No listener yet: the TopHud that handles the tap does not exist until BuildTopHud adds it, and
  // that method finds this component again to wire it.
  avatar.GetGameObject().AddComponent<eng::Button>();
  MyProfileView::Attach(avatar.GetGameObject());
  return avatar.GetGameObject();
}

eng::GameObject& UI_Stage::BuildTopHud(eng::Transform& root, eng::Text*& coinText) {
  eng::RectTransform& top = AddRect(root, "TopHud", {0.f, 860.f}, {1000.f, 140.f});
  eng::GameObject& avatar = BuildAvatarButton(top);
  // The coin amount on a dark bar that starts under the coin's icon: readable over any stage.
  eng::Image& coinBar = AddImage(top, "CoinBar", {-140.f, 0.f}, {320.f, 64.f}, kTagColor);
  ArtKeys::Dress(coinBar, ArtKeys::EVENT_TAG);
  coinBar.SetRaycastTarget(false);
  // With centred rectangles the bar spans x -300 to 20 and the icon -330 to -250, so they overlap
  // by 50; the text below runs from -240 to 20, from just right of the icon to the bar's end.
  eng::Image& coinIcon = AddImage(top, "CoinIcon", {-290.f, 0.f}, {80.f, 80.f}, eng::Color(1.f, 1.f, 1.f, 1.f));
  coinIcon.SetSpriteKey("item_Coin_A");
  eng::Text& coins = AddLabel(top, "CoinText", {-110.f, 0.f}, {260.f, 64.f});
  coins.SetAlignment(eng::TextAnchor::MiddleLeft);
  coins.SetWordWrap(false);
  eng::Image& option = AddImage(top, "OptionButton", {420.f, 0.f}, {100.f, 100.f}, eng::Color(0.55f, 0.55f, 0.6f, 1.f));
  ArtKeys::Dress(option, ArtKeys::HUD_OPTION);
  auto& optionButton = option.GetGameObject().AddComponent<eng::Button>();
  auto& hud = top.GetGameObject().AddComponent<TopHud>();
  hud.coinText = &coins;
  eng::Ref<TopHud> ref(&hud);
  optionButton.onClick.AddListener([ref] {
    if (ref) ref->OnClickOption();
  });
  if (auto* avatarButton = avatar.GetComponent<eng::Button>())
    avatarButton->onClick.AddListener([ref] {
      if (ref) ref->OnClickAvatar();
    });
  coinText = &coins;
  return top.GetGameObject();
}

eng::GameObject& UI_Stage::BuildUpgradeButton(eng::Transform& root) {
  eng::Image& image =
      AddImage(root, "UpgradeButton", {-330.f, -620.f}, {180.f, 180.f}, eng::Color(0.3f, 0.7f, 0.35f, 1.f));
  ArtKeys::Dress(image, ArtKeys::HUD_UPGRADE);
  image.GetGameObject().AddComponent<eng::Button>();
  // Its name on a tag under it, clear of the arrow drawn on it.
  eng::Text& label = EventWidgets::AddTag(image.GetTransform(), "Label", {0.f, -108.f}, {190.f, 46.f}, 30.f);
  label.SetText(ScriptLocalization::Common::Common_Menu_Upgrade());
  eng::Image& dot = AddImage(image.GetTransform(), "RedDot", {64.f, 64.f}, {44.f, 44.f}, kRedDotColor);
  dot.SetRaycastTarget(false);
  ArtKeys::Dress(dot, ArtKeys::RED_DOT);
  // Off from the start. UpgradeButton gets hold of it through redDot below, and the name looked up
  // there must match the name given above.
  dot.GetGameObject().SetActive(false);
  image.GetGameObject().AddComponent<UpgradeButton>().redDot = &image.GetTransform().Find("RedDot")->GetGameObject();
  return image.GetGameObject();
}

void UI_Stage::BuildEventButtons(eng::Transform& eventButtons, eng::Transform& collectionButtons) {
  const auto& rows = GameData::EventData::EventDataList;
  if (!rows) return;
  for (const auto& row : *rows) {
    if (!row) continue;
    const char* prefix = nullptr;
    for (const EventFamily& family : EVENT_FAMILIES)
      if (family.type == row->event_type) prefix = family.prefix;
    if (!prefix) continue;
    std::string rest = row->event_key;
    // The name must begin with the family's prefix for GetEventHuds and contain the whole event
    // key for ToggleHudListByEventKey. Dropping the key's own "Event_" lets a prefix that ends in
    // it supply it: a prefix "P_Event_" and a key "Event_A" would give "P_Event_A".
    if (rest.rfind("Event_", 0) == 0) rest = rest.substr(6);
    eng::Transform& parent = row->event_type == E_EventType::Event_Collection ? collectionButtons : eventButtons;
    eng::Image& image = AddImage(parent, prefix + rest, {0.f, 0.f}, {150.f, 150.f}, eng::Color(0.85f, 0.6f, 0.2f, 1.f));
    // Each event wears its own badge; the collection's button keeps the album's picture.
    if (row->event_type == E_EventType::Event_Collection || !EventWidgets::DressBadge(image, row->event_key))
      ArtKeys::Dress(image, row->event_type == E_EventType::Event_Collection ? ArtKeys::HUD_COLLECTION : ArtKeys::HUD_EVENT);
    image.GetGameObject().AddComponent<eng::Button>();
    // Its name on a tag, on one line, readable over any stage: over an event button (its time and
    // counter hang under it), under the collection's.
    const float nameY = row->event_type == E_EventType::Event_Collection ? -92.f : 93.f;
    EventWidgets::AddTag(image.GetTransform(), "Label", {0.f, nameY}, {170.f, 34.f}, EventHudBase::TAG_FONT_SIZE)
        .SetText(EventWidgets::EventName(row->event_key));
    // Each button starts hidden; CheckEvents shows it with the pop once its event is running.
    image.GetGameObject().SetActive(false);
    if (row->event_type == E_EventType::Event_Harvest) Event_HarvestHud::Attach(image.GetGameObject());
    if (row->event_type == E_EventType::Event_MiniGame) Event_MiniGameHud::Attach(image.GetGameObject());
    if (row->event_type == E_EventType::Event_Rank) Event_RankHud::Attach(image.GetGameObject());
  }
}

UI_Stage& UI_Stage::Build(eng::Transform* parent) {
  eng::RectTransform& root = eng::RectTransform::Create(NAME, parent);
  root.Stretch();

  eng::Text* coins = nullptr;
  BuildTopHud(root, coins);

  // Under the top bar: the shield row (and the point shield pickups fly to) and the stage name.
  ShieldContainer& shields = ShieldContainer::Build(root);
  eng::RectTransform& shieldTarget = AddRect(root, "ShieldCounter", {0.f, 740.f}, {120.f, 90.f});
  eng::Text& stage = EventWidgets::AddTag(root, "StageLabel", {0.f, 650.f}, {420.f, 64.f}, 36.f);
  stage.GetGameObject().AddComponent<StageClearView>().stageInfoText = &stage;

  // At the side: the booster buttons (after "inner") and the event buttons.
  eng::RectTransform& boosts = AddColumn(root, "BoostButtonContainer", {-440.f, 200.f}, {170.f, 900.f});
  // Room under each booster for its time tag.
  boosts.GetGameObject().GetComponent<eng::VerticalLayoutGroup>()->SetSpacing(BOOST_BUTTON_SPACING);
  // SortBoostButtons looks this row up by INNER_NAME and moves it to place 0, so both must use the
  // same constant.
  AddRect(boosts, INNER_NAME, {0.f, 0.f}, {150.f, 10.f});
  eng::RectTransform& events = AddColumn(root, "EventButtons", {440.f, 300.f}, {170.f, 760.f});
  // An event button's name tag sits over it, its time tag and counters hang under it: room for
  // them between two buttons, and under the last one above the collection's button.
  events.GetGameObject().GetComponent<eng::VerticalLayoutGroup>()->SetSpacing(EVENT_BUTTON_SPACING);
  // The event column runs from y 680 down to -80 and this one from -160 to -460, which leaves 80
  // between them for the last event button's tags.
  eng::RectTransform& collection = AddColumn(root, "Btn_Collection", {440.f, -310.f}, {170.f, 300.f});
  BuildEventButtons(events, collection);
  // Over the stage: the rank race's reward track, shown when the cycle item arrives.
  Event_RankRewardProgressHud::Build(root);

  // The roll button: its face "Btn_Spin", fill bar, "{0}/{1}", the regeneration timer and the
  // hold hint.
  eng::RectTransform& rollRect = AddRect(root, "RollDiceButton", {0.f, -620.f}, {420.f, 420.f});
  eng::GameObject& rollGo = rollRect.GetGameObject();
  eng::Image& rollImage = rollGo.AddComponent<eng::Image>();
  rollImage.SetColor(eng::Color(0.95f, 0.55f, 0.2f, 1.f));
  ArtKeys::Dress(rollImage, ArtKeys::HUD_ROLL);
  AddButtonAnimator(rollGo);
  ArtKeys::Dress(AddImage(rollRect, "Btn_Spin", {0.f, 20.f}, {300.f, 200.f}, eng::Color(1.f, 0.75f, 0.35f, 1.f)),
                 ArtKeys::HUD_ROLL_FACE);
  eng::RectTransform& barRect = AddRect(rollRect, "LeftDiceCountProgress", {0.f, -150.f}, {360.f, 36.f});
  eng::RectTransform& fill = eng::RectTransform::Create("Fill", &barRect);
  fill.Stretch();  // the slider moves its right anchor; the bar's height and left edge stay
  fill.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.3f, 0.75f, 0.3f, 1.f));
  barRect.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(0.2f, 0.16f, 0.12f, 1.f));
  auto& bar = barRect.GetGameObject().AddComponent<eng::Slider>();
  bar.SetFillRect(&fill);
  // Display only, so the player cannot drag it; RollDiceButton gets the slider through
  // leftDiceCountProgress.
  bar.SetInteractable(false);
  // The count in dark letters on the bar's light track and gold fill; the recharge time (or the
  // invitation to roll) on a tag under the button.
  EventWidgets::DressBar(bar);
  eng::Text& count = AddLabel(rollRect, "LeftDiceCountText", {0.f, -150.f}, {340.f, 40.f});
  count.SetFontSize(32.f);
  count.SetWordWrap(false);
  count.SetColor(kInkColor);
  eng::Text& timer = EventWidgets::AddTag(rollRect, "NextRegenDiceText", {0.f, -226.f}, {400.f, 58.f}, 34.f);
  eng::Text& hint = AddLabel(rollRect, "HoldForAutoDesc", {0.f, 150.f}, {420.f, 60.f});
  hint.SetText("Hold for auto roll");
  auto& roll = rollGo.AddComponent<RollDiceButton>();
  roll.leftDiceCountProgress = &bar;
  roll.leftDiceCountText = &count;
  roll.nextRegenDiceText = &timer;
  roll.holdForAutoDesc = &hint.GetGameObject();

  // The multiplier button (its container is the button itself) and the chosen multiplier.
  eng::Image& multImage = AddImage(root, "RollDiceMultButton", {330.f, -620.f}, {180.f, 120.f}, kButtonColor);
  ArtKeys::Dress(multImage, ArtKeys::HUD_ROLL_MULT);
  eng::GameObject& multGo = multImage.GetGameObject();
  auto& multButtonWidget = multGo.AddComponent<eng::Button>();
  auto& mult = multGo.AddComponent<RollDiceMultButton>();
  mult.bg = &multImage;
  // Its face by whether a higher multiplier is left: the drawn pictures, else the plain colour.
  mult.normalMultSprite = eng::SpriteRegistry::Get().FindDrawn(ArtKeys::HUD_ROLL_MULT);
  mult.maxMultSprite = eng::SpriteRegistry::Get().FindDrawn(ArtKeys::HUD_ROLL_MULT_MAX);
  // With no drawn picture for the top multiplier both states share the normal one; if that is
  // missing too, both stay empty.
  if (!mult.maxMultSprite) mult.maxMultSprite = mult.normalMultSprite;
  eng::Ref<RollDiceMultButton> multRef(&mult);
  multButtonWidget.onClick.AddListener([multRef] {
    if (multRef) multRef->OnClick();
  });
  // The chosen multiplier reads on its button: one label that the button keeps current after
  // every tap and that shows and hides with the button (its description).
  eng::Text& current = AddLabel(root, "CurrentDiceMultiplier", {330.f, -614.f}, {170.f, 90.f});
  current.SetFontSize(48.f);
  current.SetWordWrap(false);
  // The label lies over the button and would otherwise catch its taps.
  current.SetRaycastTarget(false);
  current.GetGameObject().AddComponent<CurrentDiceMultiplier>().diceMultiplierText = &current;
  mult.multText = &current;

  eng::GameObject& upgrade = BuildUpgradeButton(root);

  // Added last, when the parts it refers to exist, so that its references can be filled in one go.
  auto& hud = root.GetGameObject().AddComponent<UI_Stage>();
  hud.diceButton = &roll;
  hud.diceMultButtonContainer = &multGo;
  hud.diceMultDesc = &current.GetGameObject();
  hud.upgradeButton = &upgrade;
  hud.shieldContainer = &shields.GetGameObject();
  hud.shieldMoveTarget = &shieldTarget.GetGameObject();
  hud.boostButtonContainer = &boosts.GetGameObject();
  hud.myCoinText = coins;
  // Awake ran inside AddComponent, before the fields were set.
  hud.WireRollButton();
  return hud;
}
