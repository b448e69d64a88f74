#pragma once
// A slot-package achievement: a count that climbs to targetCount, kept in the local preference
// store under "achievement_count_" + the kind's unique name (the taken mark under
// "achievement_received_"), whose reward (achReward package coins) is paid when it is taken.
// The kinds count spins, wins or coins won of the listed machines (every machine when the list
// is empty) from the package's GameEvents, from their Load until they are destroyed; a kind
// already at its target when loaded does not listen. Load is called by the achievements list.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/slot/kestrom/Notification.h"

#include <string>
#include <vector>

namespace Kestrom {

class AchievementsLine;

class Achievement : public eng::Component {
 public:
  std::vector<std::string> machineIDs;
  int targetCount = 1;
  int achReward = 0;
  eng::Ref<AchievementsLine> achievementsLineTemplate;
  bool dLog = false;
  const std::string prefix = "achievement_";
  int CurrentCount = 0;
  bool RewardReceived = false;
  Notification<int, int> ChangeCurrentCountEvent;
  Notification<int> RewardReceivedEvent;
  Notification<> ResetReceivedEvent;

  bool TargetAchieved() const { return CurrentCount >= targetCount; }
  int AchReward() const { return achReward; }
  int TargetCount() const { return targetCount; }
  std::string SaveCountName() const { return prefix + "count_" + GetUniqueName(); }
  std::string SaveRewardReceivedName() const { return prefix + "received_" + GetUniqueName(); }

  virtual std::string GetUniqueName() const { return "achievement"; }
  // Reads the saved state, listens to the kind's source while below the target, and pays the
  // reward into the package player's coins when it is taken.
  virtual void Load();

  void IncCurrentCount() { IncCurrentCount(1); }
  // Kept within 0..targetCount.
  void IncCurrentCount(int count);
  void ResetCurrentCount();
  // Takes the reward when the target is reached.
  void OnGetRewardEvent();
  void SetRewardReceived();
  void ResetRewardReceived();
  void LoadCurrentCount();
  void LoadRewardReceived();
  // A row of the window for this achievement under parent; none without a row template.
  AchievementsLine* CreateGuiLine(eng::Transform* parent);

 protected:
  // Whether an event of that machine counts.
  bool Counts(const std::string& machineID) const;
  // The kind's source: subscribed by Load, unsubscribed when destroyed.
  virtual void Listen() {}
  virtual void StopListening() {}
  void OnDestroy() override;

 private:
  int rewardListener_ = 0;
};

// One per spin of a listed machine.
class SpinsCountAchievement : public Achievement {
 public:
  std::string GetUniqueName() const override { return "spinscount"; }
  void SpinCountEventHandler(const std::string& id) {
    if (Counts(id)) IncCurrentCount();
  }

 protected:
  void Listen() override;
  void StopListening() override;

 private:
  int listener_ = 0;
};

// One per win of a listed machine.
class WinCountAchievement : public Achievement {
 public:
  std::string GetUniqueName() const override { return "wincount"; }
  void WinCountEventHandler(const std::string& id) {
    if (Counts(id)) IncCurrentCount();
  }

 protected:
  void Listen() override;
  void StopListening() override;

 private:
  int listener_ = 0;
};

// The coins of each win of a listed machine.
class WinCoinsAmountAchievement : public Achievement {
 public:
  std::string GetUniqueName() const override { return "wincoinsamount"; }
  void WinCoinsAmountEventHandler(const std::string& id, int amount) {
    if (Counts(id)) IncCurrentCount(amount);
  }

 protected:
  void Listen() override;
  void StopListening() override;

 private:
  int listener_ = 0;
};

}  // namespace Kestrom
