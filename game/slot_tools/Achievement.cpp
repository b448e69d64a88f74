/*
 * Moves a saved count towards a target and pays a reward when it is taken. Loading reads the
 * stored mark and count, then subscribes the kind to its slot event, whose handler filters by
 * machine and raises the count. A raise is clamped, announced to the listeners and saved. Taking
 * the reward saves the mark and fires an event, and the listener added while loading turns that
 * event into coins.
 */
#include "game/slot_tools/Achievement.h"

#include "engine/core/Log.h"
#include "game/core/LocalPreferences.h"
#include "game/slot/kestrom/GameEvents.h"
#include "game/slot/kestrom/SlotPlayer.h"
#include "game/slot_tools/AchievementsLine.h"

#include <algorithm>
#include <cstdint>

namespace Kestrom {

bool Achievement::Counts(const std::string& machineID) const {
  return machineIDs.empty() || std::find(machineIDs.begin(), machineIDs.end(), machineID) != machineIDs.end();
}

void Achievement::Load() {
  LoadRewardReceived();
  // The count must be read before the check below, which decides whether to listen: a stored 10 of
  // 10 subscribes to nothing.
  LoadCurrentCount();
  if (CurrentCount < targetCount) Listen();
  // The player is looked up at payment, so one created after loading is still found; with no
  // player, no coins are added.
  rewardListener_ = RewardReceivedEvent.Add([](int reward) {
    if (SlotPlayer* p = SlotPlayer::Instance()) p->AddCoins(reward);
  });
}

void Achievement::OnDestroy() {
  StopListening();
  RewardReceivedEvent.Remove(rewardListener_);
}

void Achievement::IncCurrentCount(int count) {
  // Summed in 64 bits so that a large win cannot overflow int before the clamp. At 8 of 10, adding
  // 5 gives 13, stored as 10; a negative target is taken as 0.
  const int64_t sum = static_cast<int64_t>(CurrentCount) + count;
  CurrentCount = static_cast<int>(std::clamp<int64_t>(sum, 0, std::max(0, targetCount)));
  ChangeCurrentCountEvent.Invoke(CurrentCount, targetCount);
  if (dLog) eng::Log::Info(GetUniqueName() + " target " + std::to_string(CurrentCount));
  LocalPreferences::Get().SetInt(SaveCountName(), CurrentCount);
}

void Achievement::ResetCurrentCount() {
  if (CurrentCount == 0) return;
  CurrentCount = 0;
  LocalPreferences::Get().SetInt(SaveCountName(), 0);
  ChangeCurrentCountEvent.Invoke(0, targetCount);
  eng::Log::Info("Reset current count");
}

void Achievement::OnGetRewardEvent() {
  if (CurrentCount < targetCount) return;
  // The mark is set before the event fires, because the rows and the list read it in their
  // handlers.
  SetRewardReceived();
  RewardReceivedEvent.Invoke(achReward);
}

void Achievement::SetRewardReceived() {
  RewardReceived = true;
  LocalPreferences::Get().SetInt(SaveRewardReceivedName(), 1);
}

void Achievement::ResetRewardReceived() {
  eng::Log::Info("Reset reward received");
  RewardReceived = false;
  LocalPreferences::Get().SetInt(SaveRewardReceivedName(), 0);
  ResetReceivedEvent.Invoke();
}

void Achievement::LoadCurrentCount() { CurrentCount = LocalPreferences::Get().GetInt(SaveCountName(), 0); }

void Achievement::LoadRewardReceived() {
  RewardReceived = LocalPreferences::Get().GetInt(SaveRewardReceivedName(), 0) == 1;
}

AchievementsLine* Achievement::CreateGuiLine(eng::Transform* parent) {
  const AchievementsLine* t = achievementsLineTemplate.TryGet();
  return t ? t->CreateInstance(parent, this) : nullptr;
}

void SpinsCountAchievement::Listen() {
  const eng::Ref<SpinsCountAchievement> self(this);
  listener_ = GameEvents::SpinEvent().Add([self](const std::string& id) {
    if (SpinsCountAchievement* a = self.TryGet()) a->SpinCountEventHandler(id);
  });
}
void SpinsCountAchievement::StopListening() { GameEvents::SpinEvent().Remove(listener_); }

void WinCountAchievement::Listen() {
  const eng::Ref<WinCountAchievement> self(this);
  listener_ = GameEvents::WinEvent().Add([self](const std::string& id) {
    if (WinCountAchievement* a = self.TryGet()) a->WinCountEventHandler(id);
  });
}
void WinCountAchievement::StopListening() { GameEvents::WinEvent().Remove(listener_); }

void WinCoinsAmountAchievement::Listen() {
  const eng::Ref<WinCoinsAmountAchievement> self(this);
  listener_ = GameEvents::WinCoinsEvent().Add([self](const std::string& id, int amount) {
    if (WinCoinsAmountAchievement* a = self.TryGet()) a->WinCoinsAmountEventHandler(id, amount);
  });
}
void WinCoinsAmountAchievement::StopListening() { GameEvents::WinCoinsEvent().Remove(listener_); }

}  // namespace Kestrom
