/*
 * Carries out single actions of the onboarding script. Execute picks the branch by type and either
 * changes the state shared with OnboardingSequence at once or awaits a coroutine until the action
 * is over. Several waits work through that state: a flag is cleared here, set elsewhere and polled
 * once per frame. Waits on the game, except the one for the drill, go through GuardedWait, so that
 * a time-out ends in a log line and the script goes on. Incomplete action data is logged or passed
 * over, while a failure in the middle of a display is thrown to the caller.
 */
#include "game/tutorial/OnboardingActions.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/core/E_ItemType.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/tutorial/OnboardingCameraView.h"
#include "game/tutorial/OnboardingSequence.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialHelper.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/DialoguePopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Q.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace {
// Turns an empty translation into none, so callers need one test before falling back to the key.
// Nothing is caught here: a failing lookup ends the action.
std::optional<std::string> Translate(const std::string& term) {
  std::optional<std::string> text = eng::Engine::Get().Service<eng::Localization>().Translate(term);
  if (text && text->empty()) return std::nullopt;
  return text;
}
}  // namespace

std::string OnboardingActions::TargetPopupKey(E_TutorialStep step) {
  // Tested before Get, whose pointer is dereferenced on the next line; a step without
  // configuration counts as having no popup.
  if (!TutorialConfig::Has(step)) return {};
  const std::string& path = TutorialConfig::Get(step)->TargetPath;
  const auto slash = path.find('/');
  // rfind with position 0 matches only at the start of the path. "PopupA/Close" gives "PopupA",
  // while "Canvas/PopupA/Close" and a bare "PopupA" give an empty key.
  if (path.rfind("Popup", 0) != 0 || slash == std::string::npos) return {};
  return path.substr(0, slash);
}

eng::Task<void> OnboardingActions::ShowTutorial(E_TutorialStep step) {
  // A control inside a popup that another popup is still handing over to (the upgrade window
  // opens the star track by itself) is highlighted once that popup is in front; with no popup
  // open nothing is coming, and the step shows (or finds no target) at once.
  const std::string key = TargetPopupKey(step);
  // The manager and the popup are looked up again on every poll, because either can appear or go
  // while the wait runs. A popup that is not open yet keeps the wait going as long as others are
  // open.
  auto inFront = [key] {
    PopupManager* popups = PopupManager::GetInstance();
    if (!popups || popups->IsEmpty()) return true;
    eng::GameObject* popup = popups->GetPopup(key);
    return popup && popup == popups->GetFrontPopup();
  };
  if (!key.empty() && !inFront()) {
    eng::Log::Info("[Onboarding] Waiting for {} to come to the front...", key);
    co_await GuardedWait(inFront, "[Onboarding] " + key + " is in front", "[Onboarding] " + key +
                                                                              " did not come to the front in time! "
                                                                              "Continuing anyway.");
  }
  // Also reached after a time-out, so the popup is not certain to be in front here.
  co_await Tutorial::Show(step);
}

// Completes normally on success and on time-out alike, so code after it must not assume that the
// condition holds.
eng::Task<void> OnboardingActions::GuardedWait(std::function<bool()> condition, std::string success,
                                               std::string timeout) {
  eng::CancellationTokenSource source;
  // Real time keeps running when game time is slowed or stopped, so a paused game still reaches
  // the limit.
  source.CancelAfter(GUARDED_WAIT_SECONDS, eng::TimeKind::Realtime);
  bool timedOut = false;
  try {
    co_await eng::WaitUntil(std::move(condition), source.Token());
  } catch (const eng::OperationCanceled&) {
    // Only the cancellation counts as a time-out; an exception thrown by the condition itself goes
    // on to the caller.
    timedOut = true;
  }
  if (timedOut)
    eng::Log::Warning(timeout);
  else
    eng::Log::Info(success);
}

// The coroutine holds only a reference to the action, so the caller has to keep the action alive
// until the task is done.
eng::Task<void> OnboardingActions::Execute(const OnboardingAction& action) {
  OnboardingSequence::State& s = OnboardingSequence::GetState();
  switch (action.actionType) {
    case E_OnboardingActionType::ShowDialogue:
      co_await ShowDialogue(action);
      break;
    case E_OnboardingActionType::ShowTutorial:
      if (action.tutorialStep != E_TutorialStep::None) co_await ShowTutorial(action.tutorialStep);
      break;
    case E_OnboardingActionType::SetFlag:
      SetFlag(action);
      break;
    case E_OnboardingActionType::FixDiceValues:
      s.fixedDice1 = action.dice1Value;
      s.fixedDice2 = action.dice2Value;
      eng::Log::Info("[Onboarding] Dice fixed: [{}, {}]", action.dice1Value, action.dice2Value);
      break;
    case E_OnboardingActionType::FixSlotValues:
      // A value of -1 leaves its reel free: 3, -1, -1 forces the first reel alone.
      s.fixedSlotValues = {action.slot1Value, action.slot2Value, action.slot3Value};
      eng::Log::Info("[Onboarding] Slot fixed: [{}, {}, {}]", action.slot1Value, action.slot2Value, action.slot3Value);
      break;
    case E_OnboardingActionType::WaitForUserAction:
      WaitForUserAction();
      break;
    case E_OnboardingActionType::WaitForDiceCount: {
      const int target = action.targetDiceCount;
      eng::Log::Info("[Onboarding] Waiting for dice count to reach {}...", target);
      // The count is awaited on its way down, as dice are used up: with target 5 and 8 dice the
      // wait lasts until 5 or fewer are left, and 3 dice fulfil it already. While no user data is
      // loaded, the target counts as not reached.
      auto reached = [target] {
        UserDataSystem* uds = UserDataSystem::TryCurrent();
        return uds && uds->userData && uds->GetItemCount(E_ItemType::Dice).ToDouble() <= target;
      };
      co_await GuardedWait(
          reached, fmt::format("[Onboarding] Dice count reached {}!", target),
          "[Onboarding] Dice count wait timeout! Continuing anyway.");
      break;
    }
    case E_OnboardingActionType::Delay:
      co_await Delay(action.delaySeconds);
      break;
    case E_OnboardingActionType::EndTutorial:
      EndTutorial(action);
      break;
    case E_OnboardingActionType::PauseDrillAttack:
      eng::Log::Info("[Onboarding] Pausing drill attack");
      s.isDrillAttackPaused = true;
      s.drillAttackCompleted = false;
      break;
    case E_OnboardingActionType::ResumeDrillAttack:
      eng::Log::Info("[Onboarding] Resuming drill attack");
      s.isDrillAttackPaused = false;
      break;
    case E_OnboardingActionType::WaitForDrillComplete: {
      eng::Log::Info("[Onboarding] Waiting for drill attack to complete...");
      // Cleared right before the wait, so only a completion recorded from here on ends it.
      s.drillAttackCompleted = false;
      auto completed = [] { return OnboardingSequence::GetState().drillAttackCompleted; };
      // This wait has no time limit: the script stands here until drillAttackCompleted is set.
      co_await eng::WaitUntil(completed);
      eng::Log::Info("[Onboarding] Drill attack completed!");
      break;
    }
    case E_OnboardingActionType::WaitForSceneReturn: {
      eng::Log::Info("[Onboarding] Waiting for scene return...");
      // Both flags are set before the wait starts, so a return left over from an earlier scene
      // change cannot end it.
      s.isWaitingForSceneReturn = true;
      s.hasSceneReturned = false;
      auto returned = [] { return OnboardingSequence::GetState().hasSceneReturned; };
      co_await GuardedWait(returned, "[Onboarding] Scene returned!",
                           "[Onboarding] Scene return wait timeout - continuing anyway");
      // Lowered after a time-out as well, so that the state does not go on showing a wait that is
      // over.
      OnboardingSequence::GetState().isWaitingForSceneReturn = false;
      break;
    }
    case E_OnboardingActionType::WaitForBlockDestroy: {
      // A count of zero or less is raised to 1, so the action always asks for at least one more
      // block.
      const int count = action.targetBlockDestroyCount < 1 ? 1 : action.targetBlockDestroyCount;
      eng::Log::Info("[Onboarding] Waiting for {} block(s) to be destroyed...", count);
      // The goal is relative to the blocks already gone: with 12 destroyed and a count of 3 it is
      // 15. Without a ground counter the start is 0.
      s.blockDestroyStartCount = OnboardingSequence::GetDestroyedGroundCount().value_or(0);
      const int goal = s.blockDestroyStartCount + count;
      // While no ground counter is registered the goal counts as not reached, and the wait goes on
      // until one reports enough blocks or the time runs out.
      auto destroyedEnough = [goal] {
        std::optional<int> destroyed = OnboardingSequence::GetDestroyedGroundCount();
        return destroyed && *destroyed >= goal;
      };
      co_await GuardedWait(
          destroyedEnough, fmt::format("[Onboarding] {} block(s) destroyed!", count),
          "[Onboarding] Block destroy wait timeout! Continuing anyway.");
      break;
    }
    case E_OnboardingActionType::ShowCameraView:
      co_await OnboardingCameraView::Show(action);
      break;
    case E_OnboardingActionType::ReturnCameraView:
      co_await OnboardingCameraView::Return(action);
      break;
    case E_OnboardingActionType::WaitForAllPopupsClose: {
      eng::Log::Info("[Onboarding] Waiting for all popups to close...");
      // With no popup manager there is nothing that could be open, so that counts as closed too.
      auto closed = [] {
        PopupManager* popups = PopupManager::GetInstance();
        return !popups || popups->IsEmpty();
      };
      co_await GuardedWait(closed, "[Onboarding] All popups closed!",
                           "[Onboarding] Wait for popups close timeout! Continuing anyway.");
      break;
    }
    case E_OnboardingActionType::ShowPointerOnly:
      co_await ShowPointerOnly(action);
      break;
    case E_OnboardingActionType::ShowPopup:
      co_await ShowPopup(action);
      break;
    // An action left at its default type, or holding a number outside the enum, is done at once
    // and the script moves on.
    case E_OnboardingActionType::None:
    default:
      break;
  }
}

// Takes its own copy of the action, so the keys and sprite names stay valid across the awaits
// whatever the caller does with the original. All lines are built first and then shown as one
// sequence.
eng::Task<void> OnboardingActions::ShowDialogue(OnboardingAction action) {
  if (action.dialogueMessageKeys.empty()) {
    eng::Log::Warning("[Onboarding] ShowDialogue action has no message keys!");
    co_return;
  }
  eng::Log::Info("[Onboarding] ShowDialogue started - {} messages", action.dialogueMessageKeys.size());
  std::string name;
  if (!action.dialogueCharacterNameKey.empty())
    name = Translate("Name/" + action.dialogueCharacterNameKey).value_or(action.dialogueCharacterNameKey);
  std::vector<DialoguePopup::DialogueData> lines;
  for (size_t i = 0; i < action.dialogueMessageKeys.size(); ++i) {
    const std::string& key = action.dialogueMessageKeys[i];
    DialoguePopup::DialogueData line;
    std::optional<std::string> text = Translate("Tutorial/" + key);
    if (!text) eng::Log::Warning("[Onboarding] Translation missing for: Tutorial/" + key);
    // A missing text does not stop the dialogue: the key is shown in its place, without the
    // "Tutorial/" prefix.
    line.Message = text ? *text : key;
    line.CharacterName = name;
    // Sprites go with the messages by position, and the last one is repeated for the rest: three
    // messages with sprites A and B show A, B, B. Without sprites the name keeps its default.
    if (!action.npcSpriteNames.empty())
      line.NpcSpriteName = i < action.npcSpriteNames.size() ? action.npcSpriteNames[i] : action.npcSpriteNames.back();
    lines.push_back(std::move(line));
  }
  eng::Log::Info("[Onboarding] Calling ShowDialogueSequenceAsync...");
  co_await PopupManager::Instance()->ShowDialogueSequenceAsync(std::move(lines));
  eng::Log::Info("[Onboarding] ShowDialogueSequenceAsync completed!");
  // Measured in scaled time, so this pause stands still while game time is stopped.
  co_await eng::Delay(DIALOGUE_AFTER_SECONDS, eng::TimeKind::Scaled);
}

// Points at a control and waits for the tap, or for the loss of the overlay. The step must be in
// the configuration even when the action brings its own target path. A missing step, path or
// target is logged and ends the action early; from the creation of the overlay on, failures are
// thrown.
eng::Task<void> OnboardingActions::ShowPointerOnly(OnboardingAction action) {
  const std::string stepName(EnumToString(action.tutorialStep));
  if (action.tutorialStep == E_TutorialStep::None) {
    eng::Log::Warning("[Onboarding] ShowPointerOnly action has no tutorialStep!");
    co_return;
  }
  const TutorialStepData* config = TutorialConfig::Get(action.tutorialStep);
  if (!config) {
    eng::Log::Error("[Onboarding] ShowPointerOnly: Tutorial step '{}' not found in config!", stepName);
    co_return;
  }
  // The action's own path goes before the configured one. Path and offset are copied here, so the
  // configuration is not touched again after the coroutine has been suspended.
  const std::string path = !action.pointerTargetPath.empty() ? action.pointerTargetPath : config->TargetPath;
  const eng::Vector2 configured = config->PointerOffset;
  if (path.empty()) {
    eng::Log::Error("[Onboarding] ShowPointerOnly: Target path not found for step '{}'!", stepName);
    co_return;
  }
  eng::Log::Info("[Onboarding] ShowPointerOnly - Step: {}, Target: {}", stepName, path);
  eng::GameObject* target = eng::GameObject::Find(path);
  if (!target) {
    eng::Log::Error("[Onboarding] ShowPointerOnly: Target not found: " + path);
    co_return;
  }
  // Creating the overlay can take several frames, in which the target may be destroyed; the
  // reference lets the check after the await notice that.
  eng::Ref<eng::GameObject> targetRef(target);
  eng::Assets& assets = eng::Engine::Get().Service<eng::Assets>();
  eng::GameObject* made = co_await assets.InstantiateAsync(TutorialHelper::KEY);
  TutorialHelper* helper = made ? made->GetComponent<TutorialHelper>() : nullptr;
  if (!helper) throw std::runtime_error("the asset TutorialHelper has no TutorialHelper");
  if (!targetRef) throw std::runtime_error("the pointer's target " + path + " was destroyed");
  // An offset of (0, 0) means "not given" and takes the configured one. Otherwise the action's
  // pair is used whole: (5, 0) stays (5, 0) and does not borrow the configured y.
  const eng::Vector2 offset = (action.pointerOffsetX == 0.f && action.pointerOffsetY == 0.f)
                                  ? configured
                                  : eng::Vector2(action.pointerOffsetX, action.pointerOffsetY);
  // Both callbacks hold a copy that completes the one task awaited below. TrySetResult lets them
  // both fire, in either order, with only the first having an effect.
  eng::CompletionSource<void> tapped;
  helper->ShowPointerOnly(*targetRef, offset, [tapped]() mutable {
    try {
      tapped.TrySetResult();
    } catch (...) {
      eng::Log::Error("[Onboarding] Error in ShowPointerOnly callback: unknown failure");
      tapped.TrySetException(std::current_exception());
    }
  });
  // An overlay lost with its scene ends the wait too: the next scene start resumes the script.
  helper->onAbandoned = [tapped]() mutable { tapped.TrySetResult(); };
  // Activated only when target and callbacks are in place, so neither a tap nor the loss of the
  // overlay can go unheard.
  made->SetActive(true);
  eng::Task<void> done = tapped.GetTask();
  co_await done;
  eng::Log::Info("[Onboarding] ShowPointerOnly completed");
}

eng::Task<void> OnboardingActions::ShowPopup(OnboardingAction action) {
  if (action.popupAddressableKey.empty()) {
    eng::Log::Warning("[Onboarding] ShowPopup action has no popupAddressableKey!");
    co_return;
  }
  eng::Log::Info("[Onboarding] ShowPopup - AddressableKey: " + action.popupAddressableKey);
  // A key that names no asset could never open: skipped, so that the script goes on.
  if (!eng::Engine::Get().Service<eng::Assets>().Contains(action.popupAddressableKey)) {
    eng::Log::Error("[Onboarding] ShowPopup: no popup asset under the key '" + action.popupAddressableKey + "'");
    co_return;
  }
  PopupManager* popups = PopupManager::Instance();
  // Unlike a missing key or asset, a missing popup layer is thrown and not skipped.
  if (!popups)
    throw std::runtime_error("there is no popup layer to open '" + action.popupAddressableKey + "' on");
  co_await popups->Add(action.popupAddressableKey, E_PopupType::Default);
  eng::Log::Info("[Onboarding] ShowPopup completed: " + action.popupAddressableKey);
}

eng::Task<void> OnboardingActions::Wait(double seconds) { co_await eng::Delay(seconds, eng::TimeKind::Scaled); }

eng::Task<void> OnboardingActions::Delay(float seconds) {
  eng::Log::Info("[Onboarding] Delay started: {} seconds", seconds);
  // Zero or a negative time does not enter the queue at all, so the action does not have to wait
  // for its turn there.
  if (seconds > 0.f) {
    const double wait = seconds;
    // The entry gets its own copy of the time. The action ends when the queue has run the entry,
    // so work queued ahead of it can make the delay longer than its seconds.
    eng::Task<void> queued = Q::Run([wait]() -> eng::Task<void> { return Wait(wait); }, true);
    co_await queued;
  }
  eng::Log::Info("[Onboarding] Delay finished: {} seconds", seconds);
}

void OnboardingActions::SetFlag(const OnboardingAction& action) {
  if (action.tutorialStep == E_TutorialStep::None) {
    eng::Log::Warning("[Onboarding] SetFlag action has no tutorialStep!");
    return;
  }
  // Started but not awaited: the script goes on to the next action without waiting for the
  // completion to finish.
  Tutorial::CompleteAsync(action.tutorialStep).Forget();
  eng::Log::Info("[Onboarding] Flag set: {}", EnumToString(action.tutorialStep));
}

// The action's own step, if it has one, is started before Onboarding_Complete, and the driver is
// closed last. An action without a step still ends the onboarding.
void OnboardingActions::EndTutorial(const OnboardingAction& action) {
  eng::Log::Info("[Onboarding] EndTutorial - Step: {}", EnumToString(action.tutorialStep));
  if (action.tutorialStep != E_TutorialStep::None) {
    Tutorial::CompleteAsync(action.tutorialStep).Forget();
    eng::Log::Info("[Onboarding] Completed tutorial step: {}", EnumToString(action.tutorialStep));
  }
  Tutorial::CompleteAsync(E_TutorialStep::Onboarding_Complete).Forget();
  OnboardingSequence::CompleteWithoutSave();
}

// Does not suspend: the pause lies in the driver's flags, and Execute returns to the loop right
// away. The waiting flag is raised before the progress is saved and isExecuting is dropped only
// afterwards, so during the save the state shows both.
void OnboardingActions::WaitForUserAction() {
  eng::Log::Info("[Onboarding] Waiting for user action... (call Next() to continue)");
  OnboardingSequence::State& s = OnboardingSequence::GetState();
  s.isWaitingForUserAction = true;
  OnboardingSequence::SaveProgress();
  s.isExecuting = false;
}
