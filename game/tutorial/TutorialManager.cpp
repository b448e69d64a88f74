/*
 * Takes a tutorial step from request to recorded end inside one coroutine, Run, which both public
 * entries share. Run waits for a step already on screen, applies the tests unless forced, merges
 * the caller's options over the configuration, then prepares the scene and creates the overlay.
 * From there the overlay drives the rest: one of its two callbacks restores game time, clears
 * _currentHelper and _currentTcs, and settles the completion source that Run awaits. Later
 * requests await that same source. Errors inside the display part are gathered into one cleanup
 * block at the end of Run.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "game/core/UserDataSystem.h"
#include "game/services/GameServices.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialConfig.h"
#include "game/tutorial/TutorialHelper.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"

#include <exception>
#include <stdexcept>

namespace {

// "A/B/C" gives "C"; a path without a slash comes back whole, and one ending in a slash gives an
// empty name.
std::string LastSegment(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Falls back to normal speed, 1.0, when there is no user data system or it holds no data yet.
void TutorialManager::RestoreTimeScale() {
  UserDataSystem* uds = UserDataSystem::TryCurrent();
  eng::Time::SetTimeScale(uds && uds->userData ? uds->GetGameSpeed() : 1.0);
}

// The match is case-sensitive and works anywhere in the name, so renaming an enumerator can turn a
// displayed step into one that completes at once.
bool TutorialManager::IsCompletionStep(E_TutorialStep step) {
  return std::string(EnumToString(step)).find("Complete") != std::string::npos;
}

// Stops at the first unmet step, so the log names just that one; an empty list passes.
bool TutorialManager::CheckPrerequisites(const TutorialStepData& config) {
  for (E_TutorialStep prerequisite : config.Prerequisites) {
    if (!Tutorial::IsCompleted(prerequisite)) {
      eng::Log::Info("[Tutorial] Prerequisite not met: {}", EnumToString(prerequisite));
      return false;
    }
  }
  return true;
}

// Tries the narrowest match first and widens step by step: the exact path, the path rebuilt under
// the popup canvas, the last name within that canvas, then the last name anywhere. The wider
// searches also reach inactive objects.
eng::GameObject* TutorialManager::FindTarget(const std::string& path) {
  if (path.empty()) return nullptr;
  if (eng::GameObject* exact = eng::GameObject::Find(path)) return exact;
  const std::string name = LastSegment(path);
  // rfind with position 0 is a prefix test: the path must start with "Popup".
  if (path.rfind("Popup", 0) == 0 && PopupManager::GetInstance()) {
    static const std::string canvasPath = "PopupManager/BasePoupCanvas(Clone)";
    if (eng::GameObject* canvas = eng::GameObject::FindIncludingInactive(canvasPath)) {
      const auto slash = path.find('/');
      if (slash != std::string::npos && slash > 0) {
        // Puts the suffix of an instantiated object after the first segment: "PopupShop/Panel/Buy"
        // becomes "PopupManager/BasePoupCanvas(Clone)/PopupShop(Clone)/Panel/Buy".
        const std::string full = canvasPath + "/" + path.substr(0, slash) + "(Clone)/" + path.substr(slash + 1);
        if (eng::GameObject* inPopup = eng::GameObject::FindIncludingInactive(full)) {
          eng::Log::Info("[Tutorial] Target found in popup: " + path + " → " + full);
          return inPopup;
        }
      }
      eng::GameObject* found = nullptr;
      // Compares the last name alone over all children of the canvas, so with duplicate names the
      // first one in child order wins.
      for (const auto& child : canvas->Children()) {
        child->VisitDepthFirst([&](eng::GameObject& go) {
          if (go.Name() == name) found = &go;
          return found != nullptr;
        });
        if (found) break;
      }
      if (found) {
        eng::Log::Info("[Tutorial] Target found in popup (recursive): " + path);
        return found;
      }
    }
  }
  if (eng::GameObject* byName = eng::GameObject::FindIncludingInactive(name)) {
    eng::Log::Info("[Tutorial] Target found by name: " + name + " at " + byName->Path());
    return byName;
  }
  eng::Log::Warning("[Tutorial] Target not found at path: " + path);
  return nullptr;
}

eng::Task<void> TutorialManager::ShowAsync(E_TutorialStep step, std::optional<TutorialOptions> options) {
  co_await Run(step, std::move(options), false);
}

eng::Task<void> TutorialManager::ForceShowAsync(E_TutorialStep step, std::optional<TutorialOptions> options) {
  co_await Run(step, std::move(options), true);
}

eng::Task<void> TutorialManager::Run(E_TutorialStep step, std::optional<TutorialOptions> options, bool force) {
  const std::string stepName(EnumToString(step));
  // One step on screen at a time: a request meanwhile waits for its end.
  if (_currentHelper) {
    eng::Log::Warning(force ? "[Tutorial] Already in progress. Waiting for completion before force showing " + stepName
                            : "[Tutorial] Already in progress. Waiting for completion before showing " + stepName);
    if (_currentTcs) {
      // The task is taken into a local because the finishing callback resets _currentTcs before it
      // settles the source. This await is outside the try block, so a failure of the earlier step
      // leaves Run from here.
      eng::Task<void> previous = _currentTcs->GetTask();
      co_await previous;
    }
    // The step just awaited may have been this very one, requested twice; without this test it
    // would be shown again.
    if (!force && Tutorial::IsCompleted(step)) {
      eng::Log::Info("[Tutorial] {} was completed while waiting. Skipping.", stepName);
      co_return;
    }
  }
  const TutorialStepData* found = TutorialConfig::Get(step);
  if (!found) {
    eng::Log::Error(force ? "[Tutorial] Config not found for " + stepName + ". Cannot force show."
                          : "[Tutorial] Config not found for " + stepName + ". Skipping.");
    co_return;
  }
  // A copy, so that nothing below depends on the configuration's storage across the awaits.
  const TutorialStepData config = *found;
  const TutorialOptions opts = options ? *options : TutorialOptions{};
  if (!force) {
    if (!CheckPrerequisites(config)) {
      eng::Log::Info("[Tutorial] Prerequisites not met for {}", stepName);
      co_return;
    }
    if (config.Condition && !config.Condition()) {
      eng::Log::Info("[Tutorial] Condition not met for {}", stepName);
      co_return;
    }
  }
  // An option that is set wins even when it is false or 0: Pause = false over a configured true
  // gives false.
  const bool pause = opts.Pause.value_or(config.Pause);
  const int delayFrames = opts.DelayFrames.value_or(config.DelayFrames);
  const eng::Vector2 pointerOffset = opts.PointerOffset.value_or(config.PointerOffset);
  const bool showPointer = opts.ShowPointer.value_or(config.ShowPointer);
  const float autoHide = opts.AutoHideDuration.value_or(config.AutoHideDuration);
  const bool completion = IsCompletionStep(step);
  // Written as a negated comparison so that NaN counts as no auto-hide, like 0 and negative
  // values. Completion steps are exempt because they never wait for an overlay.
  if (!completion && !showPointer && !(autoHide > 0.f)) {
    eng::Log::Error("[Tutorial] " + stepName +
                    " shows no pointer and has no auto-hide: it could never end. Not shown.");
    co_return;
  }

  TutorialProgress& progress = Tutorial::Progress();
  progress.CurrentStep = step;
  // True while Run itself must restore game time; each path that restores it or hands that duty
  // over sets it back to false.
  bool paused = false;
  eng::Ref<eng::GameObject> overlay;
  std::exception_ptr failure;
  try {
    // The delay comes before the pause and the search: the game runs on during these frames, and
    // objects created meanwhile can still be found as the target. A value of 0 or less waits for
    // nothing.
    if (delayFrames >= 1) co_await eng::DelayFrame(delayFrames);
    if (pause) {
      eng::Time::SetTimeScale(0.0);
      paused = true;
    }
    eng::GameObject* target = opts.CustomTarget ? opts.CustomTarget.TryGet() : FindTarget(config.TargetPath);
    // Tested before the missing-target check, so such a step completes whatever the search
    // returned. Time is restored first, so OnComplete runs at game speed.
    if (completion) {
      eng::Log::Info("[Tutorial] Completion step detected: {}", stepName);
      if (paused) RestoreTimeScale();
      paused = false;
      Tutorial::CompleteAsync(step).Forget();
      if (opts.OnComplete) opts.OnComplete();
      Tutorial::Progress().CurrentStep = E_TutorialStep::None;
      co_return;
    }
    if (!target) {
      eng::Log::Error("[Tutorial] Target not found for {}", stepName);
      Tutorial::Progress().CurrentStep = E_TutorialStep::None;
      // Restores time before throwing and clears the flag, so the cleanup after the catch does not
      // restore it again.
      if (paused) {
        RestoreTimeScale();
        paused = false;
        eng::Log::Info("[Tutorial] Time scale restored (target not found)");
      }
      throw std::runtime_error("Target not found for tutorial step: " + stepName);
    }
    // Creating the overlay suspends this coroutine, and the target may be destroyed meanwhile; the
    // reference lets the test after the await notice that.
    eng::Ref<eng::GameObject> targetRef(target);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx("sfx_focus", 0.75f);
    eng::Assets& assets = eng::Engine::Get().Service<eng::Assets>();
    eng::GameObject* made = co_await assets.InstantiateAsync(TutorialHelper::KEY);
    // Stored before the checks below, so that a failing one still leaves the cleanup an object to
    // destroy.
    overlay = made;
    TutorialHelper* helper = made ? made->GetComponent<TutorialHelper>() : nullptr;
    if (!helper) throw std::runtime_error("the asset TutorialHelper has no TutorialHelper");
    if (!targetRef) throw std::runtime_error("the target of " + stepName + " was destroyed");
    // From here on, other requests see a step in progress and wait for it.
    _currentHelper = helper;
    eng::CompletionSource<void> tcs;
    // Copies of the source share one state: the callbacks settle their captured copy, and both
    // this coroutine and waiting requests are released.
    _currentTcs = tcs;
    // The callbacks may outlive the manager, so they test this reference before touching its
    // members.
    eng::Ref<TutorialManager> self(this);
    // Whether game time is stopped now (the callback restores it once).
    auto stillPaused = std::make_shared<bool>(paused);
    // Runs when the step ends normally. The step is recorded before the caller's OnComplete, so an
    // exception there does not undo the completion. The manager's slots are emptied before the
    // source is settled, so a request released by it finds no step in progress.
    auto finish = [self, step, stepName, stillPaused, onComplete = opts.OnComplete, tcs]() mutable {
      TutorialManager* manager = self.TryGet();
      try {
        if (*stillPaused) RestoreTimeScale();
        *stillPaused = false;
        Tutorial::CompleteAsync(step).Forget();
        if (onComplete) onComplete();
        if (manager) {
          manager->_currentHelper.Reset();
          manager->_currentTcs.reset();
        }
        tcs.TrySetResult();
      } catch (...) {
        eng::Log::Error("[Tutorial] Error in completion callback for {}: {}", stepName,
                        eng::DescribeException(std::current_exception()));
        if (*stillPaused) RestoreTimeScale();
        *stillPaused = false;
        if (manager) {
          manager->_currentHelper.Reset();
          manager->_currentTcs.reset();
        }
        // The error goes into the source instead of out of the callback: Run receives it at its
        // await and does the cleanup there.
        tcs.TrySetException(std::current_exception());
      }
    };
    // Destroyed with its step waiting (a scene load): the wait ends, the step stays open.
    helper->onAbandoned = [self, stepName, stillPaused, tcs]() mutable {
      eng::Log::Warning("[Tutorial] The overlay of {} went before the step ended; it stays open", stepName);
      if (*stillPaused) RestoreTimeScale();
      *stillPaused = false;
      if (TutorialManager* manager = self.TryGet()) {
        manager->_currentHelper.Reset();
        manager->_currentTcs.reset();
      }
      Tutorial::Progress().CurrentStep = E_TutorialStep::None;
      // A plain result, not an exception: requests waiting for this step go on with their own, and
      // Run returns without its error cleanup.
      tcs.TrySetResult();
    };
    helper->Show(*targetRef, pointerOffset, "", std::move(finish), showPointer, autoHide);
    // Activated after Show, so the step is set up before the overlay is switched on.
    made->SetActive(true);
    paused = false;  // the callbacks own the restore from here
    eng::Task<void> ended = tcs.GetTask();
    co_await ended;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  eng::Log::Error((force ? "[Tutorial] Error force showing " : "[Tutorial] Error showing ") + stepName + ": " +
                  eng::DescribeException(failure));
  Tutorial::Progress().CurrentStep = E_TutorialStep::None;
  _currentHelper.Reset();
  // A failure before either callback ran, for instance inside Show, leaves the source unsettled;
  // without this, requests waiting on it would never resume.
  if (_currentTcs) {
    _currentTcs->TrySetException(failure);
    _currentTcs.reset();
  }
  if (paused) {
    RestoreTimeScale();
    eng::Log::Info("[Tutorial] Time scale restored after error");
  }
  if (eng::GameObject* go = overlay.TryGet()) {
    // Destroying the overlay with its step open would call onAbandoned and report an abandoned
    // step on top of the error, so the callback is removed first.
    if (auto* helper = go->GetComponent<TutorialHelper>()) helper->onAbandoned = nullptr;
    eng::Destroy(*go);
    eng::Log::Info("[Tutorial] Helper object cleaned up after error");
  }
}
