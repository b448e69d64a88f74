/*
 * Loads the listed achievements and reduces them to one flag: is there a reward to take? Count
 * changes and takes lead back to the same check, which scans the list afresh and announces the
 * result even when it is unchanged.
 */
#include "game/slot_tools/AchievementsController.h"

#include "engine/core/GameObject.h"
#include "game/slot_tools/SingleInstance.h"

namespace Kestrom {

AchievementsController* AchievementsController::Instance() { return SingleInstance<AchievementsController>::Get(); }

void AchievementsController::Start() {
  SingleInstance<AchievementsController>::Claim(*this);
  const eng::Ref<AchievementsController> self(this);
  for (const auto& ref : achievements) {
    Achievement* a = ref.TryGet();
    if (!a) continue;
    a->Load();
    // Subscribed after Load, so a count reset during loading does not run the check on a
    // half-loaded list; the call after the loop covers it.
    a->ChangeCurrentCountEvent.Add([self](int, int) {
      if (AchievementsController* c = self.TryGet()) c->CheckState();
    });
    a->RewardReceivedEvent.Add([self](int) {
      if (AchievementsController* c = self.TryGet()) c->CheckState();
    });
  }
  CheckState();
}

void AchievementsController::OnDestroy() { SingleInstance<AchievementsController>::Release(*this); }

void AchievementsController::CheckState() {
  HaveTargetAchieved = false;
  for (const auto& ref : achievements)
    if (const Achievement* a = ref.TryGet(); a && a->TargetAchieved() && !a->RewardReceived) {
      HaveTargetAchieved = true;
      break;
    }
  HaveTargetAchievedEvent.Invoke(HaveTargetAchieved);
}

}  // namespace Kestrom
