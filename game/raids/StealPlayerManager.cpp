/*
 * Runs the raid from the opening camera move to the return to the stage, as a chain of coroutines.
 * Start hooks up the floors and plays the intro; a tap goes through OnFloorClicked to
 * AttemptAsync, which branches into RewardWalkAsync or HandleWrongFloor, and both can finish in
 * EndSteal. The arrows are the gate between these stages: a tap needs a shown arrow, so hiding
 * them closes input and SetFloorArrowsActive opens the next row. Since objects can be destroyed
 * during a wait, the walking and falling flows hold eng::Ref handles and test them after resuming.
 */
#include "game/raids/StealPlayerManager.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/NumberFormat.h"
#include "game/core/E_ItemType.h"
#include "game/core/E_TutorialStep.h"
#include "game/core/UserDataSystem.h"
#include "game/data/Balancing.h"
#include "game/raids/CoinCollectEffect.h"
#include "game/raids/ResultPopup.h"
#include "game/raids/StealPlayerBox.h"
#include "game/raids/StealPlayerFloor.h"
#include "game/raids/StealPlayerNpc.h"
#include "game/raids/UI_StealPlayer.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialHelper.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SceneStackManager.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

constexpr const char* SFX_WIN_NORMAL = "sfx_steal_win_normal";
constexpr const char* SFX_WIN_HUGE = "sfx_steal_win_huge";
constexpr const char* BGM_EXIT = "bgm_cloud_exit";
constexpr const char* BGM_MAIN = "bgm_main";

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void PlaySfx(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(name, 1.f, 0.f, false);
}

void PlayBgm(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBgm(name, 0.f, true);
}

// "bgm_cloud_exit" now, back to the scene under this one, "bgm_main" once the curtain opens.
void ReturnToStage() {
  PlayBgm(BGM_EXIT);
  try {
    // A failure stops here as a log entry: EndStealAsync calls this from its own catch handlers,
    // where another throw would leave the coroutine.
    SceneStackManager::Instance()->PopScene([] { PlayBgm(BGM_MAIN); });
  } catch (...) {
    eng::LogFailure("[StealPlayerManager] Cannot return to the stage: ");
  }
}

eng::Task<void> WhileJumping(eng::Ref<StealPlayerNpc> npc) {
  // npc is tested inside the predicate, so a destroyed character ends the wait instead of blocking
  // it; the caller must test its own reference afterwards.
  std::function<bool()> jumping = [npc] { return npc && npc->IsJumping(); };
  co_await eng::WaitWhile(std::move(jumping));
}

}  // namespace

void StealPlayerManager::Start() {
  if (successProbabilities.empty()) {
    eng::Log::Warning(
        "[StealPlayerManager] successProbabilities is not set on the asset, using the defaults {80, 60, 40}");
    successProbabilities = {80.f, 60.f, 40.f};
  }
  // The callbacks stay stored in the floors, so they hold a Ref and not a bare pointer, and do
  // nothing once the manager is gone.
  eng::Ref<StealPlayerManager> self(this);
  for (const auto& ref : floors)
    if (StealPlayerFloor* floor = ref.TryGet())
      floor->SetOnClickFloor([self](eng::Vector3 position) {
        if (StealPlayerManager* manager = self.TryGet()) manager->OnFloorClicked(position);
      });
  PlaySequence();
}

// ---- Intro

void StealPlayerManager::PlaySequence() {
  if (played) return;
  played = true;
  PlaySequenceAsync().Forget();
}

eng::Task<void> StealPlayerManager::PlaySequenceAsync() {
  eng::Ref<StealPlayerManager> self(this);
  try {
    if (eng::VirtualCamera* player = playerCam.TryGet()) {
      player->SetPriority(PLAYER_PRIORITY);
      cachedPlayerFov = player->FieldOfView();
    }
    if (eng::VirtualCamera* treasure = treasureCam.TryGet()) treasure->SetPriority(TREASURE_IDLE_PRIORITY);
    co_await eng::Delay(delayBeforeShow);
    if (!self) co_return;
    if (eng::VirtualCamera* treasure = treasureCam.TryGet()) {
      // 20 outranks the player camera's 10, which hands the view to the treasure camera; dropping
      // back to 5 below returns it.
      treasure->SetPriority(TREASURE_LIVE_PRIORITY);
      eng::Task<void> zoom = AnimateFov(treasureCam, treasure->FieldOfView(), treasureFov, fovInTime);
      co_await zoom;
      if (!self) co_return;
    }
    if (holdTime > 0.f) {
      co_await eng::Delay(holdTime);
      if (!self) co_return;
    }
    if (treasureCam) {
      eng::Task<void> relax = AnimateFov(treasureCam, treasureFov, treasureFovRelax, fovRelaxTime);
      co_await relax;
      if (!self) co_return;
    }
    if (eng::VirtualCamera* treasure = treasureCam.TryGet()) treasure->SetPriority(TREASURE_IDLE_PRIORITY);
    if (eng::VirtualCamera* player = playerCam.TryGet()) {
      player->SetPriority(PLAYER_PRIORITY);
      // Left running, so row 0's arrows show without waiting for the blend.
      AnimateFov(playerCam, player->FieldOfView(), cachedPlayerFov, backToPlayerBlendTime).Forget();
    }
    SetFloorArrowsActive(0);
  } catch (const eng::OperationCanceled&) {
  } catch (...) {
    eng::LogFailure("[StealPlayerManager] PlaySequence failed: ");
  }
}

eng::Task<void> StealPlayerManager::AnimateFov(eng::Ref<eng::VirtualCamera> camera, float from, float to,
                                               float duration) {
  if (!camera) co_return;
  if (duration <= 0.f) {
    camera->SetFieldOfView(to);
    co_return;
  }
  float t = 0.f;
  while (t < duration) {
    t += static_cast<float>(eng::Time::DeltaTime());
    // Linear and computed from the fixed ends: going from 60 to 65 over 0.75 s, a t of 0.375 gives
    // 62.5. The clamp holds the last step, where t can pass duration.
    camera->SetFieldOfView(from + (to - from) * std::clamp(t / duration, 0.f, 1.f));
    co_await eng::NextFrame();
    if (!camera) co_return;
  }
  camera->SetFieldOfView(to);
}

// ---- Taps and attempts

void StealPlayerManager::OnFloorClicked(eng::Vector3 clickPosition) {
  StealPlayerNpc* character = npc.TryGet();
  if (!character || character->IsJumping()) return;
  // The tap is taken: an onboarding pointer step waiting on a floor of this row (the tapped one or
  // its neighbour, all with their arrows showing) ends with it. A tap the raid ignores ends none.
  for (const auto& ref : floors)
    if (StealPlayerFloor* floor = ref.TryGet(); floor && floor->IsArrowShown())
      TutorialTapRelay::EndStepOn(floor->GetGameObject());
  // Comes after the loop above, which picks its floors by their shown arrows. From here
  // CheckGroundClick turns taps away until SetFloorArrowsActive shows a row again.
  SetAllArrowsActive(false);
  JumpToFloorAndCheckNext(clickPosition);
}

void StealPlayerManager::SetAllArrowsActive(bool active) {
  for (const auto& ref : floors)
    if (StealPlayerFloor* floor = ref.TryGet()) floor->ShowArrow(active);
}

void StealPlayerManager::JumpToFloorAndCheckNext(eng::Vector3 targetPosition) { AttemptAsync(targetPosition).Forget(); }

float StealPlayerManager::GetSuccessProbability() {
  if (successProbabilities.empty()) {
    eng::Log::Warning("[StealPlayerManager] successProbabilities is null or empty, using default 50%");
    return DEFAULT_PROBABILITY;
  }
  // The list is not empty here, so size() - 1 cannot wrap. With three entries, attemptCount 1
  // takes the second and 5 takes index 2, the last; a negative count is raised to 0 before the
  // unsigned cast could make it huge.
  const size_t index = std::min(static_cast<size_t>(std::max(attemptCount, 0)), successProbabilities.size() - 1);
  return successProbabilities[index];
}

eng::Task<void> StealPlayerManager::AttemptAsync(eng::Vector3 targetPosition) {
  eng::Ref<StealPlayerManager> self(this);
  eng::Ref<StealPlayerNpc> character = npc;
  if (!character) co_return;
  // IsJumping already holds when this returns, so the wait below does not pass at once.
  character->JumpToPosition(targetPosition);
  co_await WhileJumping(character);
  if (!self || !character) co_return;
  StealPlayerFloor* found = FindFloorAtPosition(targetPosition);
  if (!found) co_return;
  eng::Ref<StealPlayerFloor> landed(found);
  const float p = GetSuccessProbability();
  eng::Log::Warning("[StealPlayerManager] ========== ATTEMPT #{0} ========== Success Probability: {1}%",
                    attemptCount + 1, eng::FormatNumber(p, "G"));
  bool right = landed->IsRightFloor(p);
  if (!Tutorial::IsCompleted(E_TutorialStep::Onboarding_Complete) &&
      !Tutorial::IsCompleted(E_TutorialStep::FirstSteal_Complete)) {
    eng::Log::Info("[StealPlayerManager] First steal - guaranteed success");
    // Only this local result changes: the floor keeps the decision it rolled, and the attempt
    // counts like other right ones.
    right = true;
  }
  eng::Log::Warning(std::string("[StealPlayerManager] Result: ") +
                    (right ? "<color=green>SUCCESS</color>" : "<color=red>FAILURE</color>"));
  if (right) {
    // Counted after the chance was read, so the next row's landing uses the next entry of the
    // list. A wrong landing leaves both counters alone and ends the raid.
    ++attemptCount;
    ++successCount;
    eng::Log::Info("[StealPlayerManager] Attempt count increased to {0}, Success count: {1}", attemptCount,
                   successCount);
    eng::Task<void> walk = RewardWalkAsync(landed);
    co_await walk;
  } else {
    eng::Task<void> fall = HandleWrongFloor(landed);
    co_await fall;
  }
}

eng::Task<void> StealPlayerManager::RewardWalkAsync(eng::Ref<StealPlayerFloor> landed) {
  eng::Ref<StealPlayerManager> self(this);
  eng::Ref<StealPlayerNpc> character = npc;
  while (landed && character && landed->HasNextFloor()) {
    const eng::Vector3 q = landed->GetNextFloorPosition();
    // Lands half a unit short of the floor's centre on z.
    character->JumpToPosition({q.x, q.y, q.z - 0.5f});
    co_await WhileJumping(character);
    if (!self || !landed || !character) co_return;
    co_await character->LookForward(0.3f);
    if (!self || !landed || !character) co_return;
    eng::Ref<StealPlayerBox> box(landed->GetCurrentBox());
    if (box) {
      box->Open();
      co_await eng::Delay(0.5);
      if (!self || !landed || !character || !box) co_return;
      CoinCollectEffect::Play(box->GetTransform().Position(), eng::Ref<eng::Transform>(character->GetTransform()),
                              box->IsBigReward() ? 30 : 10);
      PlaySfx(SFX_WIN_NORMAL);
      co_await eng::Delay(0.4);
      if (!self || !landed || !character || !box) co_return;
      if (box->IsBigReward()) {
        character->PlayWinAnimation();
        UpdateProgressAfterAnimation();
        // Leaves before currentRow advances, so EndStealAsync judges the row the box was reached
        // from: a big box in row 1 is a plain success, in row 2 an all-win.
        EndSteal(true);
        co_return;
      }
      character->PlayGetAnimation();
      UpdateProgressAfterAnimation();
      // Its 1 s of delay plus 0.5 s of shrinking equals the 1.5 s pause below, so the box is gone
      // about when the next jump starts.
      box->DisappearAfterDelay(1.f);
    } else {
      character->PlayGetAnimation();
      UpdateProgressAfterAnimation();
    }
    landed->MoveToNextFloor();
    if (landed->HasNextFloor()) {
      co_await eng::Delay(1.5);
      if (!self) co_return;
    }
  }
  if (!self) co_return;
  // A right floor with no reward floors skips the loop and comes straight here.
  ++currentRow;
  if (currentRow < RowCount()) {
    SetFloorArrowsActive(currentRow);
    co_return;
  }
  // The last row was right and no big box ended the raid: it still ends, as an all-win.
  EndSteal(true);
}

eng::Task<void> StealPlayerManager::HandleWrongFloor(eng::Ref<StealPlayerFloor> wrongFloor) {
  eng::Ref<StealPlayerManager> self(this);
  eng::Ref<StealPlayerNpc> character = npc;
  co_await eng::Delay(0.2);
  if (!self || !character) co_return;
  const eng::Vector3 at = character->GetTransform().Position();
  if (eng::VirtualCamera* fall = fallCam.TryGet()) {
    fall->GetTransform().SetPositionAndRotation(at + eng::Vector3(0.f, 5.f, 0.f), eng::math::Euler(70.f, 0.f, 0.f));
    // Without a follow target the camera stays where it was put while the character drops away
    // from it.
    fall->SetFollow(nullptr);
    fall->SetPriority(FALL_PRIORITY);
  } else if (eng::VirtualCamera* player = playerCam.TryGet()) {
    player->GetTransform().SetPositionAndRotation(at + eng::Vector3(0.f, -2.4f, 0.85f),
                                                  eng::math::Euler(70.f, 0.f, 0.f));
    player->SetFollow(nullptr);
  }
  // Not awaited: the floor starts to go 0.5 s before the character, while its own fall lasts 2 s.
  if (wrongFloor) wrongFloor->FallDown(2.f).Forget();
  co_await eng::Delay(0.5);
  if (!self || !character) co_return;
  eng::Ref<eng::Transform> floorTransform;
  if (wrongFloor) floorTransform = eng::Ref<eng::Transform>(wrongFloor->GetTransform());
  // Also left running, so the end sequence begins while the character is still falling.
  character->FallWithFloor(floorTransform, 5.f).Forget();
  EndSteal(false);
}

StealPlayerFloor* StealPlayerManager::FindFloorAtPosition(const eng::Vector3& position) const {
  for (const auto& ref : floors) {
    StealPlayerFloor* floor = ref.TryGet();
    if (!floor) continue;
    const eng::Collider* collider = floor->floorCollider.TryGet();
    if (!collider) collider = floor->GetComponent<eng::Collider>();
    if (!collider) continue;
    const eng::Vector3 c = collider->GetBounds().center;
    // Height is ignored, so a target on the top face still matches the centre of the bounds. The
    // first floor closer than 0.5 wins, in the order of the list.
    if (std::hypot(c.x - position.x, c.z - position.z) < FLOOR_MATCH_DISTANCE) return floor;
  }
  return nullptr;
}

void StealPlayerManager::SetFloorArrowsActive(int rowIndex) {
  const auto row = floorRowConfig.find(rowIndex);
  if (row == floorRowConfig.end()) return;
  int start = 0;
  // Rows lie one after another in the floors list, so a row starts after the counts of the rows
  // before it: row 2 starts at 2 + 2 = 4 and covers indices 4 to 6. Arrows outside the range are
  // turned off in the same pass.
  for (const auto& [index, count] : floorRowConfig)
    if (index < rowIndex) start += count;
  for (int i = 0; i < static_cast<int>(floors.size()); ++i)
    if (StealPlayerFloor* floor = floors[i].TryGet()) floor->ShowArrow(i >= start && i < start + row->second);
}

void StealPlayerManager::UpdateProgressAfterAnimation() {
  if (UI_StealPlayer* hud = ui.TryGet()) hud->UpdateProgress();
}

// ---- The end

void StealPlayerManager::EndSteal(bool isSuccess) { EndStealAsync(isSuccess).Forget(); }

eng::Task<void> StealPlayerManager::EndStealAsync(bool isSuccess) {
  eng::Ref<StealPlayerManager> self(this);
  LargeNumber reward;
  try {
    // Both good ends of the last row pass: currentRow is still 2 after a big box there, and 3 once
    // the walk has run out.
    const bool allWin = isSuccess && currentRow >= RowCount() - 1;
    if (allWin) PlaySfx(SFX_WIN_HUGE);
    // Copied before the wait; nothing after it reads a member, so the rest does not depend on the
    // manager still being alive.
    const int count = successCount;
    co_await eng::Delay(2.0);
    UserDataSystem& data = UserDataSystem::Current();
    data.LastStealSuccessCount = count;
    reward = Balancing::GetStealPlayerRewardAmount(allWin, count);
    eng::Log::Info(
        "[StealPlayerManager] Reward Calculation - isSuccess: {0}, allWin: {1}, successCount: {2}, "
        "rewardAmount: {3}",
        TrueFalse(isSuccess), TrueFalse(allWin), count, reward.ToString());
    // Granted before the popup opens, so that a popup that cannot open loses nothing.
    data.AddItem(E_ItemType::Coin_A, reward);
  } catch (...) {
    eng::LogFailure("[StealPlayerManager] EndSteal failed: ");
    ReturnToStage();
    co_return;
  }
  try {
    PopupManager* popups = PopupManager::Instance();
    if (!popups) throw std::runtime_error("no popup layer");
    eng::Task<ResultPopup*> opening = popups->Add<ResultPopup>(RESULT_POPUP_KEY, E_PopupType::DoNotClose, true, 0);
    ResultPopup* popup = co_await opening;
    if (!popup) throw std::runtime_error(std::string(RESULT_POPUP_KEY) + " did not open");
    popup->SetResult(isSuccess, E_ItemType::Coin_A, reward);
    // Captures nothing, so closing the popup returns to the stage even after this component is
    // gone.
    popup->SetOnWillCloseListener([] {
      eng::Log::Info("Popup Closed");
      ReturnToStage();
    });
  } catch (...) {
    // The reward is already granted here; only the popup is given up, and the return that its
    // closing would have made happens now.
    eng::LogFailure("[StealPlayerManager] EndSteal failed: ");
    ReturnToStage();
  }
}
