/*
 * Connects the menu flag to the achievements list without relying on which of them starts first. A
 * task started here polls for the list, subscribes to its event and then copies its present state
 * to the image.
 */
#include "game/slot_tools/AchievementsGUIController.h"

#include "engine/core/Scheduler.h"
#include "game/slot_tools/AchievementsController.h"

namespace Kestrom {

void AchievementsGUIController::Start() { WaitForList(DestroyToken()).Forget(); }

eng::Task<void> AchievementsGUIController::WaitForList(eng::CancellationToken token) {
  bool existed = false;
  do {
    existed = AchievementsController::Instance() != nullptr;
    co_await eng::NextFrame(token);
  } while (!existed);
  // Looked up again because a frame passes even after the list was found, and it may be gone by
  // now.
  AchievementsController* list = AchievementsController::Instance();
  if (!list) co_return;
  list_ = list;
  const eng::Ref<AchievementsGUIController> self(this);
  listener_ = list->HaveTargetAchievedEvent.Add([self](bool have) {
    if (AchievementsGUIController* g = self.TryGet()) g->Refresh(have);
  });
  // The event reports later checks, so the result of an earlier one is read directly.
  Refresh(list->HaveTargetAchieved);
}

void AchievementsGUIController::OnDestroy() {
  if (AchievementsController* list = list_.TryGet()) list->HaveTargetAchievedEvent.Remove(listener_);
}

void AchievementsGUIController::Refresh(bool haveAchievement) {
  if (eng::Image* image = actionFlagImage.TryGet()) image->SetEnabled(haveAchievement);
}

}  // namespace Kestrom
